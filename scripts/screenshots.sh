#!/usr/bin/env bash
# Photographs the real binary under Xvfb with a fixed clock and locale: the
# calendar, the configuration dialog and the Change File Date dialog, into
# docs/screenshots/ (the README and the metainfo show them).
# Usage: scripts/screenshots.sh [build dir]   (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/release}/dayloom")
out=$PWD/docs/screenshots
[ -x "$bin" ] || { echo "no $bin: build it first" >&2; exit 1; }

work=$(mktemp -d /tmp/dayloom.XXXX)
pid=""
xvfb=""
trap 'kill $pid $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/xvfb.sh
start_xvfb

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=xcb TZ=UTC LANG=en_US.UTF-8 LC_ALL= LC_CTYPE=C.UTF-8
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Dayloom" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A saved size that shows every line of the calendar.
printf '[Dayloom]\nProfile type 1 = 20 1F FF FF 00 00 30 01 D8 00 11 00 08 00 30 30 00 30 30 00 00 00\n' \
  >"$XDG_CONFIG_HOME/Dayloom/profile"
# A file with a stamp to change.
mkdir -p "$work/Documents"
head -c 1000 /dev/zero >"$work/Documents/report.txt"
touch -d '1990-12-21 14:05:36' "$work/Documents/report.txt"

window() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "no window titled $1" >&2; exit 1; }
  echo "$found"
}

shoot() {
  sleep 0.7  # drawn and settled
  import -window "$1" "$out/$2"
  echo "wrote docs/screenshots/$2"
}

cd "$work/Documents"
faketime -f '@2026-12-14 10:30:00' "$bin" >"$work/dayloom.log" 2>&1 &
pid=$!
calendar=$(window Dayloom)
shoot "$calendar" calendar.png

xdotool windowfocus --sync "$calendar" key --delay 50 ctrl+c
config=$(window Configuration)
shoot "$config" config-dialog.png
xdotool windowfocus --sync "$config" key Escape

xdotool windowfocus --sync "$calendar" key --delay 50 ctrl+d
chooser=$(window "Choose File to Datestamp")
sleep 0.5
xdotool windowfocus --sync "$chooser" key --delay 50 Tab Tab r Return
change=$(window "Change File Date")
shoot "$change" change-file-date.png
xdotool windowfocus --sync "$change" key Escape
xdotool windowfocus --sync "$calendar" key F3
wait "$pid"
pid=""
