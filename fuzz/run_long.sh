#!/usr/bin/env bash
# A long run of one fuzz target (see docs/fuzzing.md): the corpus grows in
# WORK/<target>/corpus (seeded from fuzz/corpus/<target>), findings land in
# WORK/<target>/ as crash-*, leak-*, timeout-* files, the log in
# WORK/<target>/log. The final libFuzzer lines give executions and coverage.
# usage: fuzz/run_long.sh BUILD_FUZZ_DIR TARGET SECONDS [WORK]
set -euo pipefail
build=$1 target=$2 seconds=$3
top=$(cd "$(dirname "$0")/.." && pwd)
work=${4:-$build/fuzz/long}/$target
mkdir -p "$work/corpus"
cp -rn "$top/fuzz/corpus/$target/." "$work/corpus/"
export LSAN_OPTIONS="suppressions=$top/tests/sanitizer-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd "$work"
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" corpus >"$work/log" 2>&1
