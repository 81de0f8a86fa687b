#!/usr/bin/env bash
# The CPU time the real binary spends on a resize, beside a bare Qt window
# with a menu bar, in two passes:
#   resize    200 resizes through a fixed cycle of sizes (240 x 300 up to
#             677 x 623 and back, by steps that are not whole cells);
#   maximise  40 resizes from the size the window opened at to the whole
#             screen (1280 x 1024) and back, as maximising and restoring do.
# Each resize is awaited until the window has been drawn at its new size,
# and the program's CPU time (all threads, from the scheduler) is divided by
# the resizes. Runs alternate after one warm-up run of each.
# Usage: bench/resize.sh [runs] [build dir]
set -euo pipefail
runs=${1:-5}
source "$(dirname "$0")/lib.sh"
bench_start "${2:-}"

# The CPU per resize of a program: pass, resizes, program.
resize_cpu() {
  local out
  out=$(run_watch "$1" "$2" -- "$3")
  figure resize_cpu_us "$out"
}

for pass in "resize 200" "maximise 40"; do
  read -r mode resizes <<<"$pass"
  echo "== $mode: $resizes resizes a run"
  resize_cpu "$mode" "$resizes" "$dayloom" >/dev/null
  resize_cpu "$mode" "$resizes" "$bare" >/dev/null
  : >"$work/pairs"
  for i in $(seq "$runs"); do
    d=$(resize_cpu "$mode" "$resizes" "$dayloom")
    b=$(resize_cpu "$mode" "$resizes" "$bare")
    printf 'run %2d  Dayloom %8.1f us a resize   bare window %8.1f us\n' "$i" "$d" "$b"
    echo "$d $b" >>"$work/pairs"
  done
  summarize "$mode CPU, Dayloom / bare" us <"$work/pairs"
done
