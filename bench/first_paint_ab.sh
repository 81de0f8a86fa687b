#!/usr/bin/env bash
# First paint of Dayloom from two builds (say, a change and its base), run
# alternately on one display after one warm-up run of each, with the same
# profile: the median of each and of their ratio, pair by pair.
# Usage: bench/first_paint_ab.sh runs build_a build_b
set -euo pipefail
# (alternate's own locals are named a and b: the programs' paths are not.)
runs=${1:?how many pairs} program_a=${2:?build a}/dayloom program_b=${3:?build b}/dayloom
source "$(dirname "$0")/lib.sh"
bench_start "$2"
[[ -x $program_b ]] || { echo "missing $program_b" >&2; exit 1; }
build_a() { figure first_paint_ms "$(run_watch first -- "$program_a")"; }
build_b() { figure first_paint_ms "$(run_watch first -- "$program_b")"; }
alternate build_a build_b
summarize "first paint, a / b" ms <"$work/pairs"
