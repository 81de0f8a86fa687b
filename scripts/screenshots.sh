#!/usr/bin/env bash
# Photographs the real binary under Xvfb with a fixed clock and locale, as
# a first start shows it (nothing saved): the calendar without a window
# manager and under openbox, the configuration dialog, the file chooser and
# the Change File Date dialog, into docs/screenshots/ (the README and the
# metainfo show them).
# Usage: scripts/screenshots.sh [build dir]   (default: build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/package}")
bin=$build/dayloom
out=$PWD/docs/screenshots
[ -x "$bin" ] || { echo "no $bin: build it first" >&2; exit 1; }

# As root, the program runs in a root of its own (in a mount namespace of
# the script's, with the system's /usr and /etc bound in read-only), so that
# the pictures show none of this machine's drives or paths: its drives are /
# and one stick, its home /home/alex.
if [ "$(id -u)" -eq 0 ] && [ -z "${DAYLOOM_SHOTS_NS:-}" ] &&
  unshare -m --propagation private true 2>/dev/null; then
  DAYLOOM_SHOTS_NS=1 exec unshare -m --propagation private bash "$0" "$build"
fi

work=$(mktemp -d /tmp/dayloom.XXXX)
root=""
pid=""
xvfb=""
wm=""
trap 'kill $pid $wm $xvfb 2>/dev/null || true; [ -z "$root" ] || umount -R "$root"; rm -rf "$work"' EXIT
# The program's home and its own files, as it sees them.
export HOME="$work/home"
own=$work
in_root=()
if [ -n "${DAYLOOM_SHOTS_NS:-}" ]; then
  root=$work/root
  mkdir "$root"
  mount -t tmpfs dayloom-shots "$root"
  for dir in usr etc dev; do
    mkdir "$root/$dir"
    mount --bind "/$dir" "$root/$dir"
    mount -o remount,bind,ro "$root/$dir"
  done
  mount -t tmpfs dayloom-shm "$root/dev/shm"
  for link in bin sbin lib lib64; do
    [ ! -L "/$link" ] || ln -s "$(readlink "/$link")" "$root/$link"
  done
  mkdir "$root/proc" "$root/tmp" && mount -t proc proc "$root/proc"
  mkdir -p "$root/media/USB" && mount -t tmpfs dayloom-stick "$root/media/USB"
  cp "$bin" "$root/dayloom"
  bin=/dayloom
  in_root=(chroot "$root")
  HOME=/home/alex
  own=/tmp
fi
source scripts/xvfb.sh
start_xvfb

export XDG_CONFIG_HOME="$own/config" XDG_RUNTIME_DIR="$own/run"
export QT_QPA_PLATFORM=xcb TZ=UTC LANG=en_US.UTF-8 LC_ALL= LC_CTYPE=C.UTF-8
mkdir -p "$root$HOME" "$root$XDG_CONFIG_HOME" "$root$XDG_RUNTIME_DIR"
chmod 700 "$root$XDG_RUNTIME_DIR"
# A file with a stamp to change.
mkdir -p "$root$HOME/Documents"
head -c 1000 /dev/zero >"$root$HOME/Documents/report.txt"
touch -d '1990-12-21 14:05:36' "$root$HOME/Documents/report.txt"

window() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "no window titled $1" >&2; exit 1; }
  echo "$found"
}

# shoot WINDOW FILE [import's options]
shoot() {
  sleep 0.7  # drawn and settled
  import "${@:3}" -window "$1" "$out/$2"
  echo "wrote docs/screenshots/$2"
}

# The clock started at a fixed instant, in the file's directory.
start() {
  "${in_root[@]}" env -C "$HOME/Documents" \
    "LD_PRELOAD=$(dpkg -L libfaketime | grep -m1 '/libfaketime\.so\.1$')" \
    "FAKETIME=@2026-12-14 10:30:00" "$bin" >>"$work/dayloom.log" 2>&1 &
  pid=$!
  calendar=$(window Dayloom)
}

start
shoot "$calendar" calendar.png

xdotool windowfocus --sync "$calendar" key --delay 50 ctrl+c
config=$(window Configuration)
shoot "$config" config-dialog.png
xdotool windowfocus --sync "$config" key Escape

xdotool windowfocus --sync "$calendar" key --delay 50 ctrl+d
chooser=$(window "Choose File to Datestamp")
sleep 0.5
shoot "$chooser" chooser.png
xdotool windowfocus --sync "$chooser" key --delay 50 Tab Tab r Return
change=$(window "Change File Date")
shoot "$change" change-file-date.png
xdotool windowfocus --sync "$change" key Escape
xdotool windowfocus --sync "$calendar" key F3
wait "$pid"
pid=""

# The same first start under a window manager, its frame in the same size.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
start
shoot "$calendar" calendar-openbox.png -frame
xdotool windowfocus --sync "$calendar" key F3
wait "$pid"
pid=""
