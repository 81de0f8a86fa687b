#!/usr/bin/env bash
# The file chooser as a user waits for it, on the real binary: from Ctrl+D
# over the calendar (a real key press, XTEST) to the chooser's lists drawn
# (the last damage of the new window before it stays quiet for 250 ms),
# over directories of 1,000 / 10,000 / 30,000 / 100,000 / 300,000 entries
# (bench/chooser_tree.h: names outside ASCII, 1 % subdirectories, 2 %
# hidden; 100,000 and 300,000 lie past what a list holds). Beside it, in
# the same round:
#   fixed  the same over an empty directory: the dialog's own cost;
#   floor  bench/chooser_floor.cpp's readdir (a status call only for an
#          entry whose kind it does not tell) + skipping hidden names +
#          each list's alphabetically first 32,767
#          names in the list's order, as the list keeps them, timed
#          inside its process.
# Ratios, pair by pair: the chooser against the floor plus the fixed cost,
# and the part that grows (chooser less fixed) against the floor alone.
# Each run also reads the program's private dirty memory and RSS before
# Ctrl+D and after Escape has closed the chooser. Last, one process opens
# and closes the chooser CHOOSER_REPEATS times (100 unless told) over
# 100,000 entries: its private dirty memory before, after the first
# closing and after the last, so that what each further opening costs
# shows.
# First, once per size and with the accessibility bus on, the lists are
# read as a screen reader reads them and checked against the floor's: the
# counts, the first names in order (the alphabetically first, past a
# list's 32,767 items too), and past the cap the note after the last file.
# Usage: bench/chooser.sh [runs] [build dir]; CHOOSER_SIZES="1000 ..." and
# CHOOSER_REPEATS to choose (CHOOSER_REPEATS=0 leaves the last part out)
set -euo pipefail
runs=${1:-11}
read -r -a sizes <<<"${CHOOSER_SIZES:-1000 10000 30000 100000 300000}"
repeats=${CHOOSER_REPEATS:-100}
repeat_size=100000
source "$(dirname "$0")/lib.sh"
bench_start "${2:-}"
title="Choose File to Datestamp"
list_cap=32767
shown=5

mkdir "$work/trees" "$work/trees/empty"
for n in "${sizes[@]}"; do "$chooser_floor" make "$work/trees/$n" "$n"; done
if ((repeats > 0)) && [[ ! -d $work/trees/$repeat_size ]]; then
  "$chooser_floor" make "$work/trees/$repeat_size" "$repeat_size"
fi

# One opening of the chooser in a directory: the figures of paint_watch.
open_chooser() {
  (cd "$work/trees/$1" && run_watch steps memory before press ctrl+d drawn chooser "$title" \
    press Escape closed memory after -- "$dayloom")
}

# The lists as a screen reader finds them after one opening, under a
# session bus of their own.
read_lists() {
  watch_command steps press ctrl+d drawn chooser "$title" \
    run "/usr/bin/python3 $bench_root/bench/chooser_lists.py $shown" -- "$dayloom"
  (cd "$work/trees/$1" && dbus-run-session -- env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    bash -c 'for _ in $(seq 100); do
               dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
                 org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
               sleep 0.1
             done
             exec "$@"' lists "${watch_cmd[@]}" 2>"$work/lists.err") || {
    cat "$work/lists.err" >&2
    return 1
  }
}

echo "== What the lists hold, read through the accessibility bus"
for n in "${sizes[@]}"; do
  floor=$("$chooser_floor" "$work/trees/$n" "$shown")
  lists=$(read_lists "$n")
  files=$(figure files "$floor") directories=$(figure directories "$floor")
  listed=$(awk '$1 == "count" && $2 == "files" {print $3}' <<<"$lists")
  listed_dirs=$(awk '$1 == "count" && $2 == "directories" {print $3}' <<<"$lists")
  expected=$((files < list_cap ? files : list_cap))
  if diff <(grep '^first ' <<<"$floor") <(grep '^first ' <<<"$lists") >/dev/null; then
    first="the alphabetically first"
  else
    first="NOT the alphabetically first"
  fi
  note=$(awk '$1 == "note" && $2 == "files" {$1 = $2 = ""; print substr($0, 3)}' <<<"$lists")
  printf '%6d entries: %5d of %5d files listed, %4d directories (with / and ..), first %d: %s\n' \
    "$n" "$listed" "$files" "$listed_dirs" "$shown" "$first"
  [[ -z $note ]] || echo "                after the last file: \"$note\""
  # "/" and ".." head the directory list below a drive's root.
  [[ $listed == "$expected" && $listed_dirs == $((directories + 2)) ]] ||
    { echo "the chooser does not list what the directory holds" >&2; exit 1; }
  [[ $first == "the alphabetically first" ]] ||
    { echo "the chooser's first files are not the directory's first" >&2; exit 1; }
  past_cap=$((files > list_cap)) noted=$([[ -n $note ]] && echo 1 || echo 0)
  [[ $past_cap == "$noted" ]] ||
    { echo "the file list's note does not match what it leaves out" >&2; exit 1; }
done

# One round for size n: "fixed chooser floor" in ms, then the memory
# figures of the chooser's run (kB): "before_dirty after_dirty before_rss
# after_rss".
round() {
  local empty full floor
  empty=$(open_chooser empty)
  full=$(open_chooser "$1")
  floor=$("${pin_program[@]}" "$chooser_floor" "$work/trees/$1")
  echo "$(figure chooser_drawn_ms "$empty") $(figure chooser_drawn_ms "$full")" \
    "$(figure floor_ms "$floor") $(figure before_private_dirty_kb "$full")" \
    "$(figure after_private_dirty_kb "$full") $(figure before_rss_kb "$full")" \
    "$(figure after_rss_kb "$full")"
}

echo "== Ctrl+D to the lists drawn, $runs rounds after one warm-up, sizes alternating"
for n in "${sizes[@]}"; do round "$n" >/dev/null; : >"$work/rounds-$n"; done
for i in $(seq "$runs"); do
  for n in "${sizes[@]}"; do
    r=($(round "$n"))
    printf 'round %2d  %6d entries: chooser %8.2f ms  fixed %6.2f  floor %8.2f' "$i" "$n" \
      "${r[1]}" "${r[0]}" "${r[2]}"
    printf '   private dirty %6d -> %6d kB, RSS %6d -> %6d kB\n' "${r[@]:3}"
    echo "${r[*]}" >>"$work/rounds-$n"
  done
done
for n in "${sizes[@]}"; do
  echo "-- $n entries"
  awk '{print $2, $3 + $1}' "$work/rounds-$n" | summarize "chooser / floor+fixed" ms
  awk '{print $2 - $1, $3}' "$work/rounds-$n" | summarize "less fixed / floor" ms
  awk '{print $1, $3}' "$work/rounds-$n" | summarize "fixed / floor alone" ms
  awk '{print $5 / 1024, $4 / 1024}' "$work/rounds-$n" | summarize "dirty after / before" MiB
  awk '{print $7 / 1024, $6 / 1024}' "$work/rounds-$n" | summarize "RSS after / before" MiB
done

if ((repeats > 0)); then
  echo "== Private dirty memory over $repeats openings in one process, $repeat_size entries"
  open_close=(press ctrl+d drawn chooser "$title" press Escape closed)
  steps=(memory before "${open_close[@]}" memory first)
  for _ in $(seq $((repeats - 1))); do steps+=("${open_close[@]}"); done
  out=$(cd "$work/trees/$repeat_size" && run_watch steps "${steps[@]}" memory last -- "$dayloom")
  before=$(figure before_private_dirty_kb "$out") first=$(figure first_private_dirty_kb "$out")
  last=$(figure last_private_dirty_kb "$out")
  printf 'before %d kB, after the first %d kB, after the last %d kB: %+.2f kB an opening after the first\n' \
    "$before" "$first" "$last" "$(awk -v a="$first" -v b="$last" -v n="$repeats" \
      'BEGIN {print (n > 1 ? (b - a) / (n - 1) : 0)}')"
fi
