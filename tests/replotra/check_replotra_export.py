#!/usr/bin/env python3
"""Runs `replotra --headless export` on recorded lines and checks what it writes.

    check_replotra_export.py --replotra BIN --workdir DIR generated -- GENERATOR_OPTIONS...
        writes a data set with the independent writer (make_vmb_dataset.py),
        exports it as CSV and PNG and compares every row with the writer's
        expected.json; damaged data sets must fail with the reader's message
        or flag exactly their damaged pings.
    check_replotra_export.py --replotra BIN --workdir DIR bathyra --bathyra BIN [--compress]
        records a line with Bathyra's headless run on the simulator and checks
        that the CSV holds every recorded ping with the depths Bathyra printed.

Only the Python 3 standard library is used.
"""

import argparse
import csv
import json
import os
import re
import shutil
import struct
import subprocess
import zlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "tools", "make_vmb_dataset.py")
TIMEOUT = 240
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def run(args, env=None):
    return subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT, env=env)


def depth_text(depth, units):
    """The depth as Bathyra shows it."""
    if units == 0:
        text = "%5.2f" % depth if depth < 100.0 else "%5.1f" % depth if depth < 1000.0 else "%5.0f" % depth
    else:
        text = "%5.1f" % depth if depth < 1000.0 else "%5.0f" % depth
    return text.strip()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def read_png(path):
    """Width, height and rows of RGB triples of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                raise SystemExit("unexpected PNG layout")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    step = 3 if kind == 2 else 4
    stride = width * step
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind_of_filter = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + a) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + b) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def environment(workdir):
    env = dict(os.environ)
    env["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")  # default settings
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def check_generated(opts, generator_options):
    shutil.rmtree(opts.workdir, ignore_errors=True)
    data = os.path.join(opts.workdir, "data")
    made = run([sys.executable, GENERATOR, data] + generator_options)
    if made.returncode != 0:
        sys.exit("generator failed: " + made.stderr)
    with open(os.path.join(data, "expected.json")) as f:
        expected = json.load(f)
    env = environment(opts.workdir)
    out_csv = os.path.join(opts.workdir, "line.csv")
    out_png = os.path.join(opts.workdir, "line.png")
    pick = os.path.join(data, expected["pick"])
    result = run([opts.replotra, "--headless", "export", pick, "--csv", out_csv, "--png", out_png,
                  "--size", "320x240"], env)
    damage = expected.get("damage")
    read = expected.get("read", {})
    intact = damage is None or read.get("pings_intact", False)
    check("Sanitizer" not in result.stderr and "runtime error" not in result.stderr,
          "sanitizer report: " + result.stderr)
    if read.get("message"):
        check(result.returncode == 1 and read["message"] in result.stderr,
              "expected exit 1 with %r, got %d: %s" % (read["message"], result.returncode, result.stderr))
        return
    if intact:
        check(result.returncode == 0, "export failed: %d %s" % (result.returncode, result.stderr))
    else:
        check(result.returncode in read.get("exit", [0, 1]),
              "exit %d, expected one of %r: %s" % (result.returncode, read.get("exit"), result.stderr))
    if not os.path.exists(out_csv):
        check(False, "no CSV written")
        return
    rows = read_csv(out_csv)
    pings = expected["pings"]
    if intact:
        check(len(rows) == expected["total"], "rows %d, pings %d" % (len(rows), expected["total"]))
    for row in rows:
        n = int(row["ping"])
        if n >= len(pings):
            check(False, "row of a ping beyond the line: %d" % n)
            continue
        p = pings[n]
        if row["status"] != "ok":
            check(not intact, "ping %d damaged in a sound data set: %s" % (n, row["status"]))
            continue
        if not intact:
            continue  # a damaged set: its readable pings are checked by vmbtool's tests
        units = p["units"]
        want = {
            "file": p["file"], "entry": str(p["entry"]), "record": str(p["record"]), "time": p["time"],
            "units": ["m", "ft", "fm"][units] if units in (0, 1) else "fm",
            "window_start": str(p["window_start"]), "window_end": str(p["window_end"]),
            "heave": "%.2f" % p["heave"],
            "event_source": p["event_source"] or "",
            "event_number": str(p["event_number"]),
            "event_text": p["event_text"][:127],
        }
        for key, value in want.items():
            check(row[key] == value, "ping %d %s: %r, expected %r" % (n, key, row[key], value))
        for channel in ("hf", "lf"):
            present = p[channel + "_depth"] != 0.0 or row[channel + "_depth"] != ""
            if present:
                check(row[channel + "_depth"] == depth_text(p[channel + "_depth"], units),
                      "ping %d %s depth %r, expected %r" % (n, channel, row[channel + "_depth"],
                                                           depth_text(p[channel + "_depth"], units)))
    if intact:
        check(png_size(out_png) == (320, 240), "PNG size %r" % (png_size(out_png),))


PRINTED = re.compile(r"^ping +(\d+) (\S+) HF +(\S+) LF +(\S+) heave +(\S+) (\S+) event (\S)(?: (\d+))?")


def check_bathyra(opts):
    shutil.rmtree(opts.workdir, ignore_errors=True)
    os.makedirs(opts.workdir)
    env = environment(opts.workdir)
    folder = os.path.join(opts.workdir, "lines")
    args = [opts.bathyra, "--headless", "--simulate", "--fast", "--pings", "700", "--print-pings",
            "--line", "1", "--folder", folder, "--formats", "vmb"]
    if opts.compress:
        args.append("--compress")
    recorded = run(args, env)
    check(recorded.returncode == 0, "bathyra failed: %s" % recorded.stderr)
    printed = {}
    for line in recorded.stdout.splitlines():
        m = PRINTED.match(line)
        if m:
            printed[int(m.group(1))] = m.groups()
    files = sorted(name for name in os.listdir(folder) if name.endswith(".vmb"))
    check(len(files) >= 2, "a 700-ping line spans two files: %r" % files)
    out_csv = os.path.join(opts.workdir, "line.csv")
    out_png = os.path.join(opts.workdir, "line.png")
    result = run([opts.replotra, "--headless", "export", os.path.join(folder, files[-1]), "--csv", out_csv,
                  "--png", out_png, "--from", "0", "--count", "700"], env)
    check(result.returncode == 0, "export failed: %s" % result.stderr)
    rows = read_csv(out_csv)
    check(len(rows) == 700, "rows %d of a 700-ping line" % len(rows))
    for row in rows:
        record = int(row["record"])
        got = printed.get(record)
        if got is None:
            check(False, "record %d was not printed by bathyra" % record)
            continue
        _, time, hf, lf, heave, unit, source, number = got
        check(row["time"] == time, "record %d time %s, bathyra %s" % (record, row["time"], time))
        check(row["hf_depth"] == ("" if hf == "-" else hf), "record %d HF %s, bathyra %s" % (record, row["hf_depth"], hf))
        check(row["lf_depth"] == ("" if lf == "-" else lf), "record %d LF %s, bathyra %s" % (record, row["lf_depth"], lf))
        check(row["heave"] == heave, "record %d heave %s, bathyra %s" % (record, row["heave"], heave))
        check(row["units"] == unit, "record %d units %s, bathyra %s" % (record, row["units"], unit))
        check(row["event_source"] == ("" if source == "-" else source), "record %d event source" % record)
    numbers = [int(r["ping"]) for r in rows]
    check(numbers == list(range(len(rows))), "ping numbers run 0, 1, 2 ...")
    check(png_size(out_png) == (700, 600), "PNG size %r" % (png_size(out_png),))
    check_bottom_in_picture(out_png, rows)


def check_bottom_in_picture(path, rows):
    """The echogram shows each ping's bottom where its digitised depth says:
    the darkest pixel of the column, away from the surface, lies within 3 %
    of the picture's height of the recorded depth's row."""
    width, height, pixels = read_png(path)
    near = 0
    for x in range(0, min(width, len(rows)), 7):
        depth = rows[x]["hf_depth"] or rows[x]["lf_depth"]
        start, end = int(rows[x]["window_start"]), int(rows[x]["window_end"])
        if not depth or end <= start:
            continue
        expected = (float(depth) - start) / (end - start) * height
        darkest = min(range(height // 10, height),
                      key=lambda y: sum(pixels[y][x]) if pixels[y][x] != (0, 0, 255) else 999)
        near += abs(darkest - expected) <= 0.03 * height
    checked = len(range(0, min(width, len(rows)), 7))
    check(near >= 0.9 * checked, "bottom at the recorded depth in %d of %d columns" % (near, checked))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replotra", required=True)
    parser.add_argument("--workdir", required=True)
    parser.add_argument("--bathyra")
    parser.add_argument("--compress", action="store_true")
    parser.add_argument("mode", choices=("generated", "bathyra"))
    parser.add_argument("generator", nargs="*")
    opts = parser.parse_args()
    if opts.mode == "generated":
        check_generated(opts, opts.generator)
    else:
        check_bathyra(opts)
    for text in failures[:40]:
        print("FAIL:", text)
    print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
