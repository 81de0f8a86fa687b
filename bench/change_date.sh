#!/usr/bin/env bash
# The Change File Date dialog as a user waits for it, on the real binary:
# Ctrl+D, then in the chooser Tab Tab and "l" select ledger.txt in the file
# list (untimed, and awaited until done), and from the Return that takes it
# (a real key press, XTEST) to the new dialog's first damage and to its
# last before it stays quiet for 250 ms. That span holds the chooser's
# closing, the file's status read and the dialog built and drawn. Beside
# it, alternating, bench/bare_dialogs.cpp: the same walk in plain Qt, two
# dialogs of the same controls.
# Usage: bench/change_date.sh [runs] [build dir]
set -euo pipefail
runs=${1:-15}
source "$(dirname "$0")/lib.sh"
bench_start "${2:-}"
bare_dialogs="$(dirname "$watch")/bare_dialogs"

mkdir -p "$work/files/letters"
for f in ledger.txt notes.txt accounts.txt; do printf 'some text\n' >"$work/files/$f"; done

# One run: "first_ms drawn_ms" of a program.
open_dialog() {
  local out
  out=$(cd "$work/files" && run_watch steps press ctrl+d drawn chooser "Choose File to Datestamp" \
    press "Tab Tab l" settle press Return drawn change "Change File Date" -- "$1")
  echo "$(figure change_first_ms "$out") $(figure change_drawn_ms "$out")"
}
dayloom() { open_dialog "$dayloom"; }
bare_qt() { open_dialog "$bare_dialogs"; }

echo "== first paint and drawn, ms from Return"
alternate dayloom bare_qt
awk '{print $1, $3}' "$work/pairs" | summarize "Return to first paint" ms
awk '{print $2, $4}' "$work/pairs" | summarize "Return to drawn" ms
