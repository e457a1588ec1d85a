#!/usr/bin/env bash
# Runs one fuzz target as a test: a fixed number of inputs from a fixed seed,
# starting from a fresh copy of its seed corpus, so every run does the same
# work and the seed folder in the source tree is never written to.
# usage: run_fuzz_test.sh FUZZER SEED_DIR WORK_DIR RUNS
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 runs=$4
top=$(cd "$(dirname "$0")/.." && pwd)
# Leaks inside third-party libraries (fontconfig, Qt) are suppressed as in the unit tests.
export LSAN_OPTIONS="suppressions=$top/tests/sanitizer-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
rm -rf "$work"
mkdir -p "$work/corpus"
if [ -d "$seeds" ]; then
  cp "$seeds"/. "$work/corpus/" -r
fi
cd "$work"
exec "$fuzzer" -seed=1 -runs="$runs" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" corpus
