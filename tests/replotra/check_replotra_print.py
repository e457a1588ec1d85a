#!/usr/bin/env python3
"""Checks `replotra --headless print` from outside, with poppler's tools.

    check_replotra_print.py --replotra BIN --bathyra BIN --workdir DIR

Records a line with `bathyra --headless --simulate` and prints it to PDF at
stretch 1 and 5 (page count and size from pdfinfo, header and footer from
pdftotext, progress on stderr); prints a fix range of a data set written by
the independent writer (make_vmb_dataset.py); and checks the refusals: From
above every record (exit 1, the message, no file) and wrong usage (exit 2).
"""
import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "tools", "make_vmb_dataset.py")
START_ABOVE = ("The selected starting record was a higher number than any in the data set! "
               "Aborting print job!")
A4_WIDTH_PX = 2480  # A4 at 300 dots per inch, no margins
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def run(args, env=None):
    return subprocess.run(args, capture_output=True, text=True, env=env, timeout=600)


def pdfinfo(path):
    out = run(["pdfinfo", path]).stdout
    pages = re.search(r"^Pages:\s+(\d+)", out, re.M)
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+)", out, re.M)
    return (int(pages.group(1)) if pages else -1,
            (float(size.group(1)), float(size.group(2))) if size else None)


def pdftext(path, page):
    return run(["pdftotext", "-f", str(page), "-l", str(page), "-layout", path, "-"]).stdout


def environment(workdir):
    env = dict(os.environ)
    env["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")  # default settings
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def sanitizer_clean(result):
    check("Sanitizer" not in result.stderr and "runtime error" not in result.stderr,
          "sanitizer report: " + result.stderr)


def check_bathyra_line(opts, env):
    folder = os.path.join(opts.workdir, "lines")
    recorded = run([opts.bathyra, "--headless", "--simulate", "--fast", "--pings", "700", "--line", "1",
                    "--folder", folder, "--formats", "vmb"], env)
    check(recorded.returncode == 0, "bathyra failed: %s" % recorded.stderr)
    files = sorted(name for name in os.listdir(folder) if name.endswith(".vmb"))
    line = os.path.join(folder, files[0])
    for stretch in (1, 5):
        pdf = os.path.join(opts.workdir, "line_s%d.pdf" % stretch)
        result = run([opts.replotra, "--headless", "print", line, "--pdf", pdf, "--stretch", str(stretch)], env)
        sanitizer_clean(result)
        check(result.returncode == 0, "print at stretch %d failed: %s" % (stretch, result.stderr))
        total = math.ceil(700 / (A4_WIDTH_PX // stretch))
        pages, size = pdfinfo(pdf)
        check(pages == total, "stretch %d: %d pages, expected %d" % (stretch, pages, total))
        check(size is not None and abs(size[0] - 595.28) < 1 and abs(size[1] - 841.89) < 1,
              "page size %r is not A4" % (size,))
        progress = [l for l in result.stderr.splitlines() if l.startswith("page ")]
        check(progress == ["page %d of %d" % (p, total) for p in range(1, total + 1)],
              "stretch %d: progress %r" % (stretch, progress))
        # A greyscale print keeps its blue grid: the top line of the band at row 50.
        crop = os.path.join(opts.workdir, "crop_s%d" % stretch)
        run(["pdftoppm", "-r", "300", "-f", "1", "-l", "1", "-x", "0", "-y", "40", "-W", "400", "-H", "20",
             "-singlefile", pdf, crop])
        with open(crop + ".ppm", "rb") as f:
            data = f.read()
        header = b"P6\n400 20\n255\n"
        check(data.startswith(header), "unexpected PPM header %r" % data[:16])
        pixels = data[len(header):]
        r, g, b = pixels[(10 * 400 + 200) * 3:(10 * 400 + 200) * 3 + 3]
        check(b > 200 and r < 80 and g < 80, "stretch %d: the band's top line is (%d, %d, %d), not blue" % (stretch, r, g, b))
        for p in range(1, total + 1):
            text = pdftext(pdf, p)
            check("Line #: 001" in text, "page %d has no header: %r" % (p, text))
            check("Page %d of %d" % (p, total) in text, "page %d has no footer: %r" % (p, text))


def check_generated(opts, env):
    data = os.path.join(opts.workdir, "data")
    made = run([sys.executable, GENERATOR, data, "--pings", "1200", "--pings-per-file", "512"])
    check(made.returncode == 0, "generator failed: " + made.stderr)
    with open(os.path.join(data, "expected.json")) as f:
        expected = json.load(f)
    pick = os.path.join(data, expected["pick"])
    pings = expected["pings"]

    # A fix range across files: from fix 10 to fix 20, both included.
    fixed = [n for n, p in enumerate(pings)
             if p["event_source"] not in (None, "E") and p["event_number"]]  # sources other than 0 and 5
    first = next(n for n in fixed if pings[n]["event_number"] >= 10)
    last = next(n for n in fixed if n >= first and pings[n]["event_number"] >= 20)
    check(pings[first]["file"] != pings[last]["file"], "the fix range should cross files")
    pdf = os.path.join(opts.workdir, "fixes.pdf")
    result = run([opts.replotra, "--headless", "print", pick, "--pdf", pdf, "--fixes", "10-20",
                  "--stretch", "5", "--mode", "stacked", "--colour"], env)
    sanitizer_clean(result)
    check(result.returncode == 0, "fix range failed: %s" % result.stderr)
    total = math.ceil((last - first + 1) / (A4_WIDTH_PX // 5))
    pages, _ = pdfinfo(pdf)
    check(pages == total, "fix range: %d pages, expected %d" % (pages, total))
    check("Page 1 of %d" % total in pdftext(pdf, 1), "fix range: the footer has no page total")

    # From above every record: the message, exit 1, no file.
    above = os.path.join(opts.workdir, "above.pdf")
    last_record = expected["record_range"][1]
    result = run([opts.replotra, "--headless", "print", pick, "--pdf", above, "--records",
                  "%d-%d" % (last_record + 1, last_record + 5)], env)
    check(result.returncode == 1 and START_ABOVE in result.stderr,
          "From above every record: exit %d, %r" % (result.returncode, result.stderr))
    check(not os.path.exists(above) or os.path.getsize(above) == 0, "a file was written for nothing")

    # Wrong usage: exit 2 with a reason.
    for args in (["--records", "20-10"], ["--stretch", "6"], ["--mode", "sideways"], ["--records", "5"],
                 ["--records", "1-2", "--fixes", "1-2"], ["--nonsense"]):
        result = run([opts.replotra, "--headless", "print", pick, "--pdf", above] + args, env)
        check(result.returncode == 2 and "replotra:" in result.stderr,
              "usage %r: exit %d, %r" % (args, result.returncode, result.stderr))
    result = run([opts.replotra, "--headless", "print", pick], env)
    check(result.returncode == 2 and "--pdf" in result.stderr, "no --pdf: exit %d" % result.returncode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replotra", required=True)
    parser.add_argument("--bathyra", required=True)
    parser.add_argument("--workdir", required=True)
    opts = parser.parse_args()
    shutil.rmtree(opts.workdir, ignore_errors=True)
    os.makedirs(opts.workdir)
    env = environment(opts.workdir)
    check_bathyra_line(opts, env)
    check_generated(opts, env)
    for text in failures:
        print("FAIL: " + text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
