#!/usr/bin/env python3
"""vmbtool's command line: --help, --version, and usage errors exit with 2."""

import subprocess
import sys

tool = sys.argv[1]
failures = 0


def expect(args, code, stream_text=None, stream="out"):
    global failures
    done = subprocess.run([tool] + args, capture_output=True, text=True, timeout=60)
    text = done.stdout if stream == "out" else done.stderr
    if done.returncode != code or (stream_text is not None and stream_text not in text):
        failures += 1
        print("FAIL: vmbtool %s: exit %d (expected %d)\nstdout: %s\nstderr: %s"
              % (" ".join(args), done.returncode, code, done.stdout, done.stderr), file=sys.stderr)


expect(["--help"], 0, "Usage: vmbtool")
expect(["dump", "--help"], 0, "export-records")
expect(["--version"], 0, "vmbtool 2.01")
cases = [
    ([], "no command given"),
    (["frobnicate", "x.vmb"], "unknown command 'frobnicate'"),
    (["info"], "missing operand"),
    (["info", "a.vmb", "b.vmb"], "extra operand 'b.vmb'"),
    (["export-records", "a.vmb"], "missing operand"),
    (["dump", "a.vmb", "--from"], "option '--from' requires an argument"),
    (["dump", "a.vmb", "--count=-3"], "invalid number '-3' for --count"),
    (["dump", "a.vmb", "--from", "12x"], "invalid number '12x' for --from"),
    (["dump", "a.vmb", "--colour"], "unrecognized option '--colour'"),
    (["info", "a.vmb", "--json"], "apply to dump only"),
]
for args, message in cases:
    expect(args, 2, message, stream="err")
sys.exit(1 if failures else 0)
