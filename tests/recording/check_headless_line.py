#!/usr/bin/env python3
"""A whole line recorded by `bathyra --headless` from the simulator, checked
from outside: every file read-only, the VMB data set sound for `vmbtool
verify` with one ping per VMA line, the SEG-Y files opened by segyio with one
trace per ping and channel.

usage: check_headless_line.py BATHYRA VMBTOOL WORKDIR
"""

import os
import shutil
import stat
import subprocess
import sys

import segyio

PINGS = 1500


def fail(text):
    print("FAIL " + text)
    return 1


def log_names(path):
    data = open(path, "rb").read()
    if len(data) % 13:
        raise ValueError(f"{path}: size {len(data)} is not a multiple of 13")
    names = []
    for k in range(0, len(data), 13):
        entry = data[k:k + 13]
        if entry[12] != 0:
            raise ValueError(f"{path}: entry {k // 13} has no terminating zero")
        names.append(entry.rstrip(b"\0").decode())
    return names


def main():
    bathyra, vmbtool, workdir = sys.argv[1:4]
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(workdir, "config"))
    run = subprocess.run([bathyra, "--headless", "--simulate", "--fast", "--pings", str(PINGS), "--line", "7",
                          "--folder", "lines", "--formats", "vmb,vma,sgy", "--compress"],
                         cwd=workdir, env=env, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        return fail(f"bathyra exited {run.returncode}: {run.stderr}")
    folder = os.path.join(workdir, "lines")
    files = sorted(os.listdir(folder))
    print("files:", " ".join(files))
    failures = 0
    for name in files:
        if os.stat(os.path.join(folder, name)).st_mode & (stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH):
            failures += fail(f"{name} is not read-only")

    # VMB: the log lists three files (512 + 512 + 476 pings), all present.
    vmb = log_names(os.path.join(folder, "007_vmb.log"))
    if len(vmb) != 3 or sorted(vmb) != sorted(n for n in files if n.endswith(".vmb")):
        failures += fail(f"VMB log lists {vmb}")
    verify = subprocess.run([vmbtool, "verify", os.path.join(folder, vmb[0])], capture_output=True, text=True)
    expected = f"sound: 3 file(s), {PINGS} ping(s), Huffman"
    if verify.returncode != 0 or verify.stdout.strip() != expected:
        failures += fail(f"vmbtool verify: {verify.returncode} {verify.stdout} {verify.stderr}")

    # VMA: one line per ping, in the one file the log lists.
    vma = log_names(os.path.join(folder, "007_vma.log"))
    if len(vma) != 1:
        failures += fail(f"VMA log lists {vma}")
    lines = open(os.path.join(folder, vma[0]), "rb").read().split(b"\r\n")
    if len(lines) != PINGS + 1 or lines[-1] != b"":
        failures += fail(f"{vma[0]} holds {len(lines) - 1} lines")

    # SEG-Y: per channel, the log's files hold one trace per ping.
    for letter in "LH":
        names = log_names(os.path.join(folder, f"{letter}007_sgy.log"))
        if not names or sorted(names) != sorted(n for n in files if n.startswith(letter) and n.endswith(".sgy")):
            failures += fail(f"{letter} SEG-Y log lists {names}")
        traces = 0
        for reel, name in enumerate(names, start=1):
            with segyio.open(os.path.join(folder, name), ignore_geometry=True) as f:
                traces += f.tracecount
                b = f.bin
                if b[segyio.BinField.LineNumber] != 7 or b[segyio.BinField.ReelNumber] != reel:
                    failures += fail(f"{name}: line {b[segyio.BinField.LineNumber]} reel {b[segyio.BinField.ReelNumber]}")
                if b[segyio.BinField.Format] != 3 or len(f.samples) != b[segyio.BinField.Samples]:
                    failures += fail(f"{name}: format or sample count")
                interval = b[segyio.BinField.Interval]
                for i in range(0, f.tracecount, 97):
                    h = f.header[i]
                    if h[segyio.TraceField.TRACE_SAMPLE_COUNT] != len(f.samples) or \
                            h[segyio.TraceField.TRACE_SAMPLE_INTERVAL] != interval:
                        failures += fail(f"{name}: trace {i} header")
                    if len(f.trace[i]) != len(f.samples):
                        failures += fail(f"{name}: trace {i} samples")
        if traces != PINGS:
            failures += fail(f"{letter}: {traces} traces for {PINGS} pings")
    print(f"headless line checked, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
