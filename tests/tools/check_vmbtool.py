#!/usr/bin/env python3
"""Integration check of vmbtool against data sets written by make_vmb_dataset.py.

    check_vmbtool.py --vmbtool PATH --workdir DIR -- [make_vmb_dataset.py options]

Writes a fresh data set into DIR with the generator, then runs vmbtool verify,
info, dump (text and --json, whole and in ranges) and export-records on it and
compares the results with the expected.json the generator wrote. On a damaged
data set it checks that verify exits with 1 and prints the expected problem
lines, and that no command crashes or trips a sanitizer, whatever the damage.
"""

import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:")

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def run(tool, *args):
    done = subprocess.run([tool] + list(args), capture_output=True, timeout=300)
    out = done.stdout.decode("latin-1")
    err = done.stderr.decode("latin-1")
    name = " ".join(["vmbtool"] + [os.path.basename(a) for a in args])
    if done.returncode < 0:
        fail("%s: killed by signal %d" % (name, -done.returncode))
    for mark in SANITIZER_MARKS:
        if mark in err:
            fail("%s: sanitizer report:\n%s" % (name, err))
            break
    return done.returncode, out, err


def same_float(a, b):
    if a is None or b is None:
        return a is b
    return struct.pack("<f", a) == struct.pack("<f", b)


def compare_ping(got, want, where):
    for key, value in want.items():
        if key not in got:
            fail("%s: key %s missing" % (where, key))
        elif key in ("hf_depth", "lf_depth"):
            if not same_float(got[key], value):
                fail("%s: %s is %r, expected %r" % (where, key, got[key], value))
        elif got[key] != value:
            fail("%s: %s is %r, expected %r" % (where, key, got[key], value))


def parse_json_lines(text, where):
    objects = []
    for number, line in enumerate(text.splitlines()):
        try:
            objects.append(json.loads(line))
        except ValueError as error:
            fail("%s: line %d is not JSON (%s): %r" % (where, number, error, line))
    return objects


def check_verify(tool, target, exp):
    code, out, err = run(tool, "verify", target)
    lines = out.splitlines()
    if not exp["verify"]:
        if code != 0:
            fail("verify: exit %d on a sound data set:\n%s%s" % (code, out, err))
        want = "sound: %d file(s), %d ping(s), %s" % (len(exp["files"]), exp["total"], exp["coding"])
        if lines != [want]:
            fail("verify: printed %r, expected %r" % (lines, [want]))
        return
    if code != 1:
        fail("verify: exit %d on a damaged data set, expected 1:\n%s%s" % (code, out, err))
    for p in exp["verify"]:
        prefix = p["file"] + ": "
        if p["entry"] >= 0:
            prefix += ("log entry %d: " if p["file"].endswith("_vmb.log") else "entry %d: ") % p["entry"]
        if not any(line.startswith(prefix) and p["contains"] in line for line in lines):
            fail("verify: no line starting %r containing %r in:\n%s" % (prefix, p["contains"], out))


def check_info(tool, target, exp, read):
    code, out, err = run(tool, "info", target)
    allowed = read.get("info_exit", read["exit"])
    if code not in allowed:
        fail("info: exit %d, expected one of %s:\n%s" % (code, allowed, err))
    if "message" in read and read["message"] not in err:
        fail("info: message %r not on stderr:\n%s" % (read["message"], err))
    if code != 0 or not read.get("pings_intact"):
        return
    fields = {}
    for line in out.splitlines():
        key, _, value = line.partition(": ")
        fields[key] = value
    want = {
        "line": exp["line"],
        "coding": exp["coding"],
        "files": str(len(exp["files"])),
        "total pings": str(exp["total"]),
        "record numbers": "%d to %d" % tuple(exp["record_range"]) if exp["record_range"] else "none",
        "fix numbers": "%d to %d" % tuple(exp["fix_range"]) if exp["fix_range"] else "none",
    }
    for i, f in enumerate(exp["files"]):
        selected = " (selected)" if f["name"] == exp["pick"] else ""
        want["file %d" % i] = "%s pings %d first %d%s" % (f["name"], f["pings"], f["first"], selected)
    for key, value in want.items():
        if fields.get(key) != value:
            fail("info: %r is %r, expected %r" % (key, fields.get(key), value))


def check_dump_range(tool, target, exp, first, count):
    args = ["dump", target, "--json"]
    if first is not None:
        args += ["--from", str(first)]
    if count is not None:
        args += ["--count=%d" % count]
    code, out, err = run(tool, *args)
    where = " ".join(args[2:]) or "dump"
    if code != 0:
        fail("dump %s: exit %d:\n%s" % (where, code, err))
        return
    got = parse_json_lines(out, "dump " + where)
    start = first or 0
    want = exp["pings"][start:] if count is None else exp["pings"][start:start + count]
    if len(got) != len(want):
        fail("dump %s: %d pings, expected %d" % (where, len(got), len(want)))
        return
    for g, w in zip(got, want):
        compare_ping(g, w, "dump %s ping %d" % (where, w["ping"]))


def check_dump(tool, target, exp, read):
    code, out, err = run(tool, "dump", target, "--json")
    if code not in read["exit"]:
        fail("dump: exit %d, expected one of %s:\n%s" % (code, read["exit"], err))
    if "message" in read and read["message"] not in err:
        fail("dump: message %r not on stderr:\n%s" % (read["message"], err))
    objects = parse_json_lines(out, "dump --json")
    for o in objects:
        if o.get("status") not in ("ok", None) and code != 1:
            fail("dump: a damaged ping, yet exit %d" % code)
    text_code, text_out, _ = run(tool, "dump", target)
    if text_code != code:
        fail("dump: text columns exit %d, JSON exit %d" % (text_code, code))
    if not read.get("pings_intact"):
        return
    check_dump_range(tool, target, exp, None, None)
    if len(text_out.splitlines()) != exp["total"] + 1:
        fail("dump: %d text lines for %d pings" % (len(text_out.splitlines()), exp["total"]))
    files = exp["files"]
    if len(files) > 1:
        # Across a file boundary: the end of the first file, the start of the next.
        check_dump_range(tool, target, exp, files[1]["first"] - 3, 7)
    # Past the end: stops at the last ping.
    check_dump_range(tool, target, exp, max(exp["total"] - 2, 0), 10)
    check_dump_range(tool, target, exp, exp["total"] + 5, None)


def check_export(tool, target, exp, read, workdir):
    outdir = os.path.join(workdir, "export")
    code, _, err = run(tool, "export-records", target, outdir)
    if code not in read["exit"]:
        fail("export-records: exit %d, expected one of %s:\n%s" % (code, read["exit"], err))
    if code != 0 or not read.get("pings_intact"):
        return
    names = sorted(os.listdir(outdir))
    if len(names) != len(exp["records"]):
        fail("export-records: %d files, expected %d" % (len(names), len(exp["records"])))
    for r in exp["records"]:
        path = os.path.join(outdir, "%06d_r%05d.bin" % (r["ping"], r["record"]))
        if not os.path.exists(path):
            fail("export-records: %s missing" % os.path.basename(path))
            continue
        with open(path, "rb") as f:
            if hashlib.sha256(f.read()).hexdigest() != r["sha256"]:
                fail("export-records: %s differs from the record written" % os.path.basename(path))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vmbtool", required=True)
    parser.add_argument("--workdir", required=True)
    parser.add_argument("generator_args", nargs="*")
    args = parser.parse_args()

    shutil.rmtree(args.workdir, ignore_errors=True)
    os.makedirs(args.workdir)
    generator = os.path.join(HERE, "make_vmb_dataset.py")
    subprocess.run([sys.executable, generator, args.workdir] + args.generator_args, check=True)
    with open(os.path.join(args.workdir, "expected.json")) as f:
        exp = json.load(f)
    target = os.path.join(args.workdir, exp["pick"])
    read = exp["read"]

    check_verify(args.vmbtool, target, exp)
    check_info(args.vmbtool, target, exp, read)
    check_dump(args.vmbtool, target, exp, read)
    check_export(args.vmbtool, target, exp, read, args.workdir)

    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        return 1
    print("all checks passed (%s, damage: %s)" % (exp["coding"], exp["damage"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
