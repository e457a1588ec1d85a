#!/usr/bin/env python3
"""Reads the SEG-Y files written by segy_scenarios with segyio, an outside
reader, and checks them against the scenario manifests: trace count, sample
count, interval, samples, reel and trace header fields and the card image.
Expected header values are recomputed here from what was given to the writer.

usage: check_segy_with_segyio.py SCENARIO_PROGRAM WORKDIR
"""

import os
import subprocess
import sys

import numpy as np
import segyio

# Code page 037 with the line files' own exceptions.
EBCDIC_EXCEPTIONS = {0x13: 0x64, 0x17: 0x64, 0x1C: 0x22, 0x1D: 0x64, 0x1E: 0x35, 0x1F: 0x64, 0x2B: 0x48,
                     0x3C: 0x64, 0x5B: 0x64, 0x5C: 0x64, 0x5D: 0x64, 0x5E: 0x64, 0x7B: 0x64, 0x7D: 0x64,
                     0x7C: 0x8F}


def to_ebcdic(text):
    out = bytearray()
    for ch in text:
        code = ord(ch)
        out.append(EBCDIC_EXCEPTIONS.get(code, ch.encode("cp037")[0]))
    return bytes(out)


def sample(seed, i):
    return ((i * 37 + seed * 101) % 65536) - 32768


def read_manifest(path):
    files, traces = {}, []
    with open(path) as f:
        for line in f:
            w = line.split()
            if w[0] == "file":
                files[w[1]] = dict(line=int(w[3]), reel=int(w[5]), units=int(w[7]), rate=float(w[9]),
                                   samples=int(w[11]), traces=int(w[13]))
            elif w[0] == "trace":
                traces.append(dict(file=w[1], index=int(w[2]), seed=int(w[4]), record=int(w[6]),
                                   delay=int(w[8]), rate=float(w[10]), time=[int(x) for x in w[12:17]]))
    return files, traces


class Checker:
    def __init__(self):
        self.failures = 0

    def eq(self, what, got, expected):
        if got != expected:
            self.failures += 1
            print(f"FAIL {what}: got {got!r}, expected {expected!r}")

    def check_scenario(self, folder):
        files, traces = read_manifest(os.path.join(folder, "manifest.txt"))
        made = sorted(n for n in os.listdir(folder) if n.endswith(".sgy"))
        self.eq(f"{folder}: SEG-Y files", made, sorted(files))
        for name, exp in files.items():
            path = os.path.join(folder, name)
            rate = np.float32(exp["rate"])
            interval = int(np.float32(1000000.0) / rate)
            with segyio.open(path, "r", ignore_geometry=True) as f:
                what = f"{name} in {os.path.basename(folder)}"
                self.eq(f"{what}: trace count", f.tracecount, exp["traces"])
                self.eq(f"{what}: sample count", len(f.samples), exp["samples"])
                self.eq(f"{what}: format", f.bin[segyio.BinField.Format], 3)
                self.eq(f"{what}: sample type", f.dtype, np.dtype(np.int16))
                b = f.bin
                self.eq(f"{what}: interval", b[segyio.BinField.Interval], interval)
                self.eq(f"{what}: samples field", b[segyio.BinField.Samples], exp["samples"])
                self.eq(f"{what}: line", b[segyio.BinField.LineNumber], exp["line"])
                self.eq(f"{what}: reel", b[segyio.BinField.ReelNumber], exp["reel"])
                self.eq(f"{what}: traces per record", b[segyio.BinField.Traces], 1)
                self.eq(f"{what}: auxiliary traces", b[segyio.BinField.AuxTraces], 0)
                self.eq(f"{what}: fold", b[segyio.BinField.EnsembleFold], 1)
                self.eq(f"{what}: measurement system", b[segyio.BinField.MeasurementSystem], exp["units"] + 1)
                mine = [t for t in traces if t["file"] == name]
                first_delay = int(np.float32(mine[0]["delay"] * 1000) / np.float32(mine[0]["rate"]))
                self.eq(f"{what}: sample times", list(f.samples[:2]), [first_delay, first_delay + interval / 1000.0])
                for t in mine:
                    i = t["index"]
                    h = f.header[i]
                    tw = f"{what}: trace {i}"
                    self.eq(f"{tw}: sequence", h[segyio.TraceField.TRACE_SEQUENCE_LINE], t["record"])
                    self.eq(f"{tw}: field record", h[segyio.TraceField.FieldRecord], t["record"])
                    self.eq(f"{tw}: trace in record", h[segyio.TraceField.TraceNumber], 1)
                    self.eq(f"{tw}: identification", h[segyio.TraceField.TraceIdentificationCode], 1)
                    delay = int(np.float32(t["delay"] * 1000) / np.float32(t["rate"]))
                    self.eq(f"{tw}: delay", h[segyio.TraceField.DelayRecordingTime], delay)
                    self.eq(f"{tw}: samples", h[segyio.TraceField.TRACE_SAMPLE_COUNT], exp["samples"])
                    self.eq(f"{tw}: interval", h[segyio.TraceField.TRACE_SAMPLE_INTERVAL], interval)
                    year, day, hour, minute, second = t["time"]
                    self.eq(f"{tw}: year", h[segyio.TraceField.YearDataRecorded], year)
                    self.eq(f"{tw}: day", h[segyio.TraceField.DayOfYear], day)
                    self.eq(f"{tw}: hour", h[segyio.TraceField.HourOfDay], hour)
                    self.eq(f"{tw}: minute", h[segyio.TraceField.MinuteOfHour], minute)
                    self.eq(f"{tw}: second", h[segyio.TraceField.SecondOfMinute], second)
                    expected = np.array([sample(t["seed"], k) for k in range(exp["samples"])], dtype=np.int16)
                    if not np.array_equal(f.trace[i], expected):
                        self.failures += 1
                        print(f"FAIL {tw}: samples differ")
            with open(path, "rb") as raw:
                card = raw.read(3200)
            self.eq(f"{name}: card 1", card[:10], to_ebcdic("C 1 CLIENT"))
            self.eq(f"{name}: serial number", card[240 + 58:240 + 64], to_ebcdic("A7401B"))
            self.eq(f"{name}: card 40", card[3120:3200], to_ebcdic("C40 END EBCDIC".ljust(80)))
            self.eq(f"{name}: read-only", os.stat(path).st_mode & 0o222, 0)
        # Each channel's log lists its files in reel order, each name with its terminating zero.
        for letter in "LH":
            logs = [n for n in os.listdir(folder) if n.startswith(letter) and n.endswith("_sgy.log")]
            for log in logs:
                data = open(os.path.join(folder, log), "rb").read()
                names = [data[k:k + 13] for k in range(0, len(data), 13)]
                expected = sorted(n for n in files if n.startswith(letter))
                self.eq(f"{log}: entries", [n.rstrip(b"\0").decode() for n in names], expected)
                self.eq(f"{log}: terminated", all(n[12] == 0 for n in names), True)


def main():
    program, workdir = sys.argv[1], sys.argv[2]
    subprocess.run([program, workdir], check=True)
    checker = Checker()
    scenarios = sorted(os.listdir(workdir))
    for s in scenarios:
        checker.check_scenario(os.path.join(workdir, s))
    print(f"{len(scenarios)} scenarios checked, {checker.failures} failures")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
