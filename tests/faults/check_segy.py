#!/usr/bin/env python3
"""Opens SEG-Y files with segyio, an outside reader, and reads every trace.
Prints one line per file: its name, trace count and samples per trace.

usage: check_segy.py FILE...   (exit 1 when a file cannot be read whole)
"""

import sys

import segyio


def main():
    status = 0
    for path in sys.argv[1:]:
        try:
            with segyio.open(path, "r", ignore_geometry=True) as f:
                traces = f.tracecount
                for i in range(traces):
                    f.trace[i]
                    f.header[i]
                print(f"{path} {traces} {len(f.samples)}")
        except Exception as error:  # any failure to read is the finding
            print(f"FAIL {path}: {error}")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
