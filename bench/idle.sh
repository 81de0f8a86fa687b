#!/usr/bin/env bash
# Counts Dayloom's wake-ups and CPU time while it sits idle under Xvfb:
# context switches of all its threads (from /proc) before and after.
# Usage: bench/idle.sh [seconds] [build dir]
set -euo pipefail
seconds=${1:-60}
build=${2:-"$(dirname "$0")/../build/release"}
dayloom="$build/dayloom"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb, xdotool" >&2; exit 1; }

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"
pid="" xvfb=""
trap 'kill $pid $xvfb 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../scripts/xvfb.sh"
start_xvfb

"$dayloom" >/dev/null 2>&1 &
pid=$!
until xdotool search --onlyvisible --name '^Dayloom$' >/dev/null 2>&1; do sleep 0.05; done
sleep 2  # let start-up settle

# voluntary, involuntary switches summed over threads; utime+stime ticks.
sample() {
  local v=0 n=0 t
  for t in /proc/"$pid"/task/*; do
    v=$((v + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")))
    n=$((n + $(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$t/status")))
  done
  local stat; stat=$(sed 's/.*) //' /proc/"$pid"/stat)
  echo "$v $n $(echo "$stat" | awk '{print $12 + $13}') $(ls /proc/"$pid"/task | wc -l)"
}
# Per thread: name and voluntary switches.
threads_of() {
  local t
  for t in /proc/"$pid"/task/*; do
    echo "${t##*/} $(tr ' ' _ <"$t/comm") $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")"
  done
}
hz=$(getconf CLK_TCK)
threads_of >"$work/before"
read -r v0 n0 c0 threads <<<"$(sample)"
sleep "$seconds"
read -r v1 n1 c1 _ <<<"$(sample)"
threads_of >"$work/after"
xdotool search --onlyvisible --name '^Dayloom$' windowfocus --sync key F3 2>/dev/null || true

awk -v s="$seconds" -v v="$((v1 - v0))" -v n="$((n1 - n0))" -v c="$((c1 - c0))" -v hz="$hz" \
  -v th="$threads" 'BEGIN {
  printf "idle %d s, %d threads\n", s, th
  printf "voluntary switches   %d  (%.2f /s)\n", v, v / s
  printf "involuntary switches %d  (%.2f /s)\n", n, n / s
  printf "CPU time             %.0f ms  (%.3f%% of one core)\n", c * 1000 / hz, c * 100 / hz / s
}'
join "$work/before" "$work/after" |
  awk -v s="$seconds" '{printf "  thread %-16s %5d voluntary  (%.2f /s)\n", $2, $5 - $3, ($5 - $3) / s}'
