#!/usr/bin/env bash
# The CPU time the real binary spends on a resize, beside a bare Qt window
# with a menu bar: each run resizes the program's window 200 times through
# a fixed cycle of sizes, waits each time until the window has been drawn at
# its new size, and divides the program's CPU time (all threads, from the
# scheduler) by the resizes. Runs alternate after one warm-up run of each.
# Usage: bench/resize.sh [runs] [build dir]
set -euo pipefail
runs=${1:-5}
resizes=200
source "$(dirname "$0")/lib.sh"
bench_start "${2:-}"

resize_cpu() {
  local out
  out=$(run_watch resize "$resizes" -- "$1")
  figure resize_cpu_us "$out"
}

resize_cpu "$dayloom" >/dev/null
resize_cpu "$bare" >/dev/null
: >"$work/pairs"
for i in $(seq "$runs"); do
  d=$(resize_cpu "$dayloom")
  b=$(resize_cpu "$bare")
  printf 'run %2d  Dayloom %8.1f us a resize   bare window %8.1f us\n' "$i" "$d" "$b"
  echo "$d $b" >>"$work/pairs"
done
summarize "resize CPU, Dayloom / bare" us <"$work/pairs"
