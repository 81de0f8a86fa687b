#!/usr/bin/env bash
# Times Dayloom and a bare Qt window with a menu bar from exec until their
# window is mapped (found visible by its title), alternating, under Xvfb.
# Usage: bench/startup.sh [runs] [build dir]
set -euo pipefail
runs=${1:-10}
build=${2:-"$(dirname "$0")/../build/release"}
dayloom="$build/dayloom"
bare="$build/bench/bare_window"
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }; done
[[ -x $dayloom && -x $bare ]] || { echo "build dayloom and bare_window first" >&2; exit 1; }

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"  # Dayloom's profile stays out of the user's
xvfb=""
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../scripts/xvfb.sh"
start_xvfb

# One run: milliseconds from exec until a visible window has the title.
time_one() {
  local binary=$1 title=$2 start end wid pid
  start=$(date +%s%N)
  "$binary" >/dev/null 2>&1 &
  pid=$!
  until wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1) && [[ -n $wid ]]; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "$title exited early" >&2; return 1; fi
  done
  end=$(date +%s%N)
  xdotool windowfocus --sync "$wid" key F3 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  if kill -0 "$pid" 2>/dev/null; then echo "$title did not close on F3" >&2; kill "$pid"; fi
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000)) | awk '{printf "%.1f\n", $1 / 1000}'
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }

time_one "$bare" Bare >/dev/null  # warm the caches once for both
time_one "$dayloom" Dayloom >/dev/null
: >"$work/dayloom.ms"
: >"$work/bare.ms"
for i in $(seq "$runs"); do
  d=$(time_one "$dayloom" Dayloom)
  b=$(time_one "$bare" Bare)
  echo "$d" >>"$work/dayloom.ms"
  echo "$b" >>"$work/bare.ms"
  printf 'run %2d  dayloom %7.1f ms  bare %7.1f ms\n' "$i" "$d" "$b"
done
d=$(median <"$work/dayloom.ms")
b=$(median <"$work/bare.ms")
printf 'median  dayloom %7.1f ms  bare %7.1f ms  ratio %.3f\n' "$d" "$b" "$(echo "$d $b" | awk '{print $1 / $2}')"
