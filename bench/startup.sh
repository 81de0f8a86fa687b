#!/usr/bin/env bash
# Start-up of the real binary until its first paint reaches the X server
# (seen through the DAMAGE extension by a watcher started before it), each
# run beside a peer, alternating after one warm-up run of each:
#   1. Dayloom beside a bare Qt window with a menu bar, both 200 x 257;
#   2. Dayloom reading a profile store of 1 MiB, the most it reads, with
#      about 177,000 keys (its own record last) beside Dayloom reading a
#      store of its record alone.
# Each run prints first paint (ms from exec), the last paint before a quiet
# 250 ms (a window that is painted again, at another size, settles later)
# and the program's CPU time at the first paint; the summary gives medians
# and the ratio pair by pair. Last, Dayloom's memory once painted and at
# rest (RSS and private dirty, /proc/PID/smaps_rollup) beside the bare
# window's, alternating.
# Usage: bench/startup.sh [runs] [build dir]
set -euo pipefail
runs=${1:-15}
source "$(dirname "$0")/lib.sh"
bench_start "${2:-}"

# The same record in both stores; its colours (yellow on dark red) show
# that the store was read, not refused.
record="Profile type 1 = 20 4E FF FF 00 00 01 01 C8 00 11 00 08 00 30 30 00 30 30 00"
mkdir -p "$work/normal/Dayloom" "$work/crafted/Dayloom"
printf '[Dayloom]\n%s\n' "$record" >"$work/normal/Dayloom/profile"
python3 - "$record" >"$work/crafted/Dayloom/profile" <<'PY'
import sys
record = sys.argv[1] + "\n"
cap = 1024 * 1024
# Keys of one, two or three ASCII characters, as short as keys get; a key
# never holds a line break or "=", nor starts with "[".
second = [chr(c) for c in range(0x01, 0x80) if chr(c) not in "\n\r="]
first = [c for c in second if c != "["]
keys = first + [a + b for a in first for b in second] + \
    [a + b + c for a in first for b in second for c in second]
out = ["[Dayloom]\n"]
size = len(out[0]) + len(record)
for key in keys:
    line = key + " =\n"
    if size + len(line) > cap:
        break
    out.append(line)
    size += len(line)
out.append(record)
sys.stdout.write("".join(out))
PY
keys=$(($(wc -l <"$work/crafted/Dayloom/profile") - 1))
echo "crafted store: $(wc -c <"$work/crafted/Dayloom/profile") bytes, $keys keys"

# One run: "first_paint_ms settled_ms cpu_ms" of a program under a profile
# directory.
first_paint() {
  local config=$1
  shift
  local out
  out=$(XDG_CONFIG_HOME=$config run_watch first -- "$@")
  echo "$(figure first_paint_ms "$out") $(figure settled_ms "$out") $(figure cpu_ms "$out")"
}

# Alternates two runs (functions, named for what they run) and summarizes
# the figures.
pair() {
  local a=$1 b=$2 i ra rb
  echo "== first paint: $a (a) beside $b (b)"
  $a >/dev/null
  $b >/dev/null
  : >"$work/pairs"
  for i in $(seq "$runs"); do
    ra=($($a))
    rb=($($b))
    printf 'run %2d  a %8.2f ms, settled %8.2f, CPU %8.2f   b %8.2f ms, settled %8.2f, CPU %8.2f\n' \
      "$i" "${ra[@]}" "${rb[@]}"
    echo "${ra[*]} ${rb[*]}" >>"$work/pairs"
  done
  awk '{print $1, $4}' "$work/pairs" | summarize "first paint" ms
  awk '{print $2, $5}' "$work/pairs" | summarize "settled" ms
  awk '{print $3, $6}' "$work/pairs" | summarize "CPU to first paint" ms
}

dayloom_normal() { first_paint "$work/normal" "$dayloom"; }
dayloom_crafted() { first_paint "$work/crafted" "$dayloom"; }
bare_window() { first_paint "$work/normal" "$bare"; }

pair dayloom_normal bare_window
pair dayloom_crafted dayloom_normal

# "rss_kb private_dirty_kb" of a program once painted and at rest.
memory() {
  local out
  out=$(XDG_CONFIG_HOME=$work/normal run_watch steps memory up -- "$1")
  echo "$(figure up_rss_kb "$out") $(figure up_private_dirty_kb "$out")"
}
dayloom_memory() { memory "$dayloom"; }
bare_memory() { memory "$bare"; }
echo "== memory once painted, kB: RSS and private dirty"
alternate dayloom_memory bare_memory
awk '{print $1 / 1024, $3 / 1024}' "$work/pairs" | summarize "RSS" MiB
awk '{print $2 / 1024, $4 / 1024}' "$work/pairs" | summarize "private dirty" MiB
