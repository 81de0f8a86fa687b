#!/usr/bin/env bash
# First paint of Dayloom from two builds (say, a change and its base), run
# alternately on one display after one warm-up run of each, with the same
# profile: the median of each and of their ratio, pair by pair.
# Usage: bench/first_paint_ab.sh pairs build_a build_b
set -euo pipefail
pairs=${1:?how many pairs} a=${2:?build a}/dayloom b=${3:?build b}/dayloom
source "$(dirname "$0")/lib.sh"
bench_start "$2"
[[ -x $b ]] || { echo "missing $b" >&2; exit 1; }
first() { figure first_paint_ms "$(run_watch first -- "$1")"; }
first "$a" >/dev/null
first "$b" >/dev/null
for _ in $(seq "$pairs"); do echo "$(first "$a") $(first "$b")"; done | summarize "first paint, a / b" ms
