#!/usr/bin/env python3
"""Our SEG-Y writer against segyio writing the same traces.

Both write 10,000 traces of 2,000 two-byte samples (format 3) with the same
trace header fields (record numbers, delay, sample count and interval) and the
same samples; the timing covers the writing only (the samples are made
beforehand on both sides). Each side runs REPEAT times; medians are compared.
segyio writes the way its documentation shows: the file made from a spec,
then per trace its header and its samples. A second segyio figure writes the
samples alone (trace headers left at zero), the least segyio can do. Target:
our writer at least twice as fast as segyio writing the same traces.

usage: segy_vs_segyio.py SEGY_WRITE_RUN [--traces N] [--samples S] [--repeat R]
(uses the system python3, which has python3-segyio)
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import segyio


def make_traces(traces, samples):
    k = np.arange(samples, dtype=np.int64)
    return [(((k * 37 + t * 101) % 65536) - 32768).astype(np.int16) for t in range(traces)]


def segyio_write(path, data, with_headers):
    spec = segyio.spec()
    spec.format = 3
    spec.samples = list(range(len(data[0])))
    spec.tracecount = len(data)
    spec.sorting = None
    start_wall, start_cpu = time.perf_counter(), time.process_time()
    with segyio.create(path, spec) as f:
        f.bin.update(hdt=250, hns=len(data[0]), mfeet=1, lino=1, reno=1, ntrpr=1)
        for i, samples in enumerate(data):
            if with_headers:
                f.header[i] = {segyio.su.tracl: i, segyio.su.fldr: i, segyio.su.tracf: 1, segyio.su.trid: 1,
                               segyio.su.ns: len(samples), segyio.su.dt: 250}
            f.trace[i] = samples
    return time.perf_counter() - start_wall, time.process_time() - start_cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--traces", type=int, default=10000)
    parser.add_argument("--samples", type=int, default=2000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    data = make_traces(args.traces, args.samples)

    ours, full, bare = [], [], []
    with tempfile.TemporaryDirectory() as folder:
        for r in range(args.repeat):
            run_dir = os.path.join(folder, f"ours{r}")
            os.mkdir(run_dir)
            out = subprocess.run([args.program, run_dir, str(args.traces), str(args.samples)], check=True,
                                 capture_output=True, text=True).stdout.split()
            ours.append(float(out[0]))
            ours_path = os.path.join(run_dir, "L001_001.sgy")
            full.append(segyio_write(os.path.join(folder, f"full{r}.sgy"), data, True)[0])
            bare.append(segyio_write(os.path.join(folder, f"bare{r}.sgy"), data, False)[0])
        # The same samples on both sides.
        with segyio.open(ours_path, ignore_geometry=True) as a, \
                segyio.open(os.path.join(folder, "full0.sgy"), ignore_geometry=True) as b:
            assert a.tracecount == b.tracecount == args.traces
            for i in range(0, args.traces, max(1, args.traces // 50)):
                assert np.array_equal(a.trace[i], b.trace[i]), f"trace {i} differs"

    m_ours, m_full, m_bare = statistics.median(ours), statistics.median(full), statistics.median(bare)
    print(f"{args.traces} traces of {args.samples} samples, median of {args.repeat} runs (wall seconds)")
    print(f"  our SEG-Y writer:                 {m_ours:.4f} s")
    print(f"  segyio, headers and samples:      {m_full:.4f} s  -> ours is {m_full / m_ours:.2f}x as fast "
          f"(target 2.0x) {'met' if m_full / m_ours >= 2.0 else 'NOT MET'}")
    print(f"  segyio, samples only (no header): {m_bare:.4f} s  -> ours is {m_bare / m_ours:.2f}x as fast")
    return 0


if __name__ == "__main__":
    sys.exit(main())
