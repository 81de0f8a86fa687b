#!/usr/bin/env bash
# First paint of Dayloom from two builds (say, a change and its base), run
# alternately on one display after one warm-up run of each, with the same
# profile: the median of each and of their ratio, pair by pair.
# Usage: bench/first_paint_ab.sh runs build_a build_b
set -euo pipefail
runs=${1:?how many pairs} a=${2:?build a}/dayloom b=${3:?build b}/dayloom
source "$(dirname "$0")/lib.sh"
bench_start "$2"
[[ -x $b ]] || { echo "missing $b" >&2; exit 1; }
build_a() { figure first_paint_ms "$(run_watch first -- "$a")"; }
build_b() { figure first_paint_ms "$(run_watch first -- "$b")"; }
alternate build_a build_b
summarize "first paint, a / b" ms <"$work/pairs"
