#!/usr/bin/env bash
# OK in the Change File Date dialog as a user waits for it, on the real
# binary: Dayloom started on a file (the dialog opens on it), Tab to OK
# (untimed, and awaited until done), then from the Return that presses OK (a
# real key press, XTEST; Return clicks a button at once, where its mnemonic
# holds it down 100 ms) to the confirmation box's first damage and to its
# last before it stays quiet for 250 ms. That span holds the dialog's
# closing, the file's status written and read back and the box built and
# drawn. Beside it, alternating:
#   touch     the stamp alone as a shell gives it: a `touch -m -d` process,
#             from exec to its end;
#   bare box  bench/bare_box.cpp, the least a Qt program does from OK in a
#             dialog to a box with the same text drawn.
# Before each run the file is put back on the same stamp, so that every
# run writes a new one.
# Usage: bench/confirmation.sh [runs] [build dir]
set -euo pipefail
runs=${1:-15}
source "$(dirname "$0")/lib.sh"
bench_start "${2:-}"

file="$work/files/ledger.txt"
mkdir -p "$work/files"
printf 'some text\n' >"$file"
stamp_as_found() { touch -m -d '1990-12-21 14:05:36' "$file"; }

# One run: "first_ms drawn_ms" of the confirmation after OK.
dayloom() {
  stamp_as_found
  local out
  out=$(run_watch steps press "Tab Tab Tab Tab Tab Tab" settle press Return \
    drawn confirmation "$file" -- "$dayloom" "$file")
  echo "$(figure confirmation_first_ms "$out") $(figure confirmation_drawn_ms "$out")"
}
# The same stamp the dialog writes (its lists open on the file's own, at 0
# seconds). The watcher runs on the programs' core, which touch inherits:
# no taskset between the exec timed and touch.
touch_m() {
  stamp_as_found
  local out
  out=$("${pin_program[@]}" "$watch" exit -- touch -m -d '1990-12-21 14:05:00' "$file")
  figure exit_ms "$out"
}

# The same span in plain Qt: its dialog has the keyboard on its OK.
bare_box() {
  local out
  out=$(run_watch steps settle press Return drawn confirmation "$file" -- \
    "$(dirname "$watch")/bare_box" "$file")
  echo "$(figure confirmation_first_ms "$out") $(figure confirmation_drawn_ms "$out")"
}

echo "== OK to the confirmation beside touch -m -d and the bare Qt box, ms"
: >"$work/rounds"
dayloom >/dev/null
touch_m >/dev/null
bare_box >/dev/null
for i in $(seq "$runs"); do
  d=$(dayloom) t=$(touch_m) b=$(bare_box)
  printf 'run %2d  Dayloom %s   touch %s   bare box %s\n' "$i" "$d" "$t" "$b"
  echo "$d $t $b" >>"$work/rounds"
done
awk '{print $1, $3}' "$work/rounds" | summarize "first paint / touch" ms
awk '{print $2, $3}' "$work/rounds" | summarize "drawn / touch" ms
awk '{print $1, $4}' "$work/rounds" | summarize "first paint / bare box" ms
awk '{print $2, $5}' "$work/rounds" | summarize "drawn / bare box" ms
