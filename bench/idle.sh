#!/usr/bin/env bash
# A minute of the real binary left alone, beside three peers on the same
# display at the same time: xclock at its nearest rate to Dayloom's 1.9 s
# (`xclock -digital -update 2`, a tick every 2 s), a plain Qt label clock
# that also ticks every 1.9 s, and a bare Qt window that does nothing. A
# round is 60.8 s, 32 ticks of Dayloom's clock; CPU time and wake-ups are
# the scheduler's own figures for every thread (/proc/PID/task/*/schedstat),
# and a tick is a paint seen on the X server, so the CPU of one tick is the
# round's CPU over its paints.
# Usage: bench/idle.sh [rounds] [build dir]
set -euo pipefail
rounds=${1:-3}
seconds=60.8
source "$(dirname "$0")/lib.sh"
bench_start "${2:-}"
command -v xclock >/dev/null || { echo "needs xclock (x11-apps)" >&2; exit 1; }

# One clock's figures of a round: its label, its name, what it reported.
clock_line() {
  printf '%-8s %-12s CPU %7.2f ms  %4d wake-ups  %3d paints  %6.1f us a paint\n' "$1" "$2" \
    "$(figure cpu_ms "$3")" "$(figure wakeups "$3")" "$(figure paints "$3")" \
    "$(figure cpu_per_paint_us "$3")"
}

: >"$work/ticks"
: >"$work/wakeups"
for round in $(seq "$rounds"); do
  # Side by side from the start (Dayloom opens at the top left), so that no
  # window hides another's paints.
  watch_command idle "$seconds" -- "$dayloom"
  "${watch_cmd[@]}" >"$work/dayloom" 2>"$work/err" &
  a=$!
  watch_command idle "$seconds" -- "$label_clock" -geometry +220+0
  "${watch_cmd[@]}" >"$work/label" 2>>"$work/err" &
  b=$!
  watch_command idle "$seconds" -- xclock -digital -update 2 -geometry +440+0
  "${watch_cmd[@]}" >"$work/xclock" 2>>"$work/err" &
  c=$!
  watch_command idle "$seconds" -- "$bare" -geometry +700+0
  "${watch_cmd[@]}" >"$work/bare" 2>>"$work/err" &
  e=$!
  wait "$a" && wait "$b" && wait "$c" && wait "$e" || { cat "$work/err" >&2; exit 1; }
  d=$(<"$work/dayloom") l=$(<"$work/label") x=$(<"$work/xclock") n=$(<"$work/bare")
  clock_line "round $round" Dayloom "$d"
  clock_line "" xclock "$x"
  clock_line "" "label clock" "$l"
  printf '         %-12s CPU %7.2f ms  %4d wake-ups\n' "bare window" "$(figure cpu_ms "$n")" \
    "$(figure wakeups "$n")"
  echo "$(figure cpu_per_paint_us "$d") $(figure cpu_per_paint_us "$x")" \
    "$(figure cpu_per_paint_us "$l")" >>"$work/ticks"
  echo "$(figure wakeups "$d") $(figure wakeups "$x") $(figure wakeups "$l")" >>"$work/wakeups"
done
awk '{print $1, $2}' "$work/ticks" | summarize "tick CPU, Dayloom / xclock" us
awk '{print $1, $3}' "$work/ticks" | summarize "tick CPU, Dayloom / label clock" us
awk -v s="$seconds" '{print $1 / s, $2 / s}' "$work/wakeups" |
  summarize "wake-ups, Dayloom / xclock" /s
awk -v s="$seconds" '{print $1 / s, $3 / s}' "$work/wakeups" |
  summarize "wake-ups, Dayloom / label clock" /s
echo "Dayloom's threads in the last round:"
grep '^thread' "$work/dayloom" | awk -v s="$seconds" '{printf "  %-16s CPU %8.3f ms  %5d wake-ups (%.2f /s)\n", $2, $4, $6, $6 / s}'
