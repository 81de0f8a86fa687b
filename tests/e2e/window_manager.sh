#!/usr/bin/env bash
# Dayloom among other windows, without a window manager and under openbox,
# on two screens side by side: the frame's saved geometry comes back as it
# was saved, on the screen it was saved on; dialogs stand where their
# templates put them, moved only as far as needed into the area that a
# panel leaves; after a message box the keyboard is where it was.
e2e_screen=2048x768
source "$(dirname "$0")/lib.sh"

# Two screens of 1024 x 768, as two monitors of the one X screen.
xrandr --setmonitor left 1024/270x768/203+0+0 screen >/dev/null
xrandr --setmonitor right 1024/270x768/203+1024+0 none >/dev/null
desktop_height=768

# A panel of the given height along the bottom of the first screen, once
# the window manager has taken it out of the work area.
start_panel() {
  /usr/bin/python3 "$here/panel.py" "$1" >/dev/null &
  pids+=("$!")
  for _ in $(seq 50); do
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 0, [0-9]*, $((desktop_height - $1))," &&
      return 0
    sleep 0.1
  done
  fail "no work area without the panel"
}

# The frame of a window on the screen, decorations included: "left top
# width height" from the top left of the desktop.
frame_of() {
  local info x y w h l=0 r=0 t=0 b=0 extents
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
  [ -n "$extents" ] && IFS=', ' read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Waits until the window's frame is where it is wanted.
frame_becomes() {
  local now=""
  for _ in $(seq 50); do
    now=$(frame_of "$1")
    [ "$now" = "$2" ] && return 0
    sleep 0.1
  done
  fail "frame at $now, not $2"
}

# The settings record as it stands in the profile.
record() { sed -n 's/^Profile type 1 = //p' "$XDG_CONFIG_HOME/Dayloom/profile" 2>/dev/null; }

# A little-endian word of the record, from its byte offset.
word() {
  local bytes
  read -r -a bytes <<<"$(record)"
  local value=$((16#${bytes[$2 + 1]}${bytes[$2]}))
  [ "$value" -ge 32768 ] && value=$((value - 65536))
  echo "$value"
}

# Where the record puts the frame: "left top width height".
recorded_frame() {
  local x y cx cy
  x=$(word - 2) y=$(word - 4) cy=$(word - 6) cx=$(word - 8)
  echo "$x $((desktop_height - y - cy)) $cx $cy"
}

# Configure with "Save Window Position" and "Save values to disk" ticked,
# OK, the frame being on the second screen; waits until the profile is
# written anew.
save_position() {
  rm -f "$XDG_CONFIG_HOME/Dayloom/profile"
  key "$wid" ctrl+c
  find_window Configuration
  # It opens on the screen of its owner, the second one.
  local x y w h
  read -r x y w h <<<"$(frame_of "$dlg")"
  [ "$x" -ge 1024 ] && [ $((x + w)) -le 2048 ] || fail "configuration at $x $y $w $h"
  focus_is "Configuration | list | Foreground"
  # From the foreground list five tab stops on to "Save Window Position".
  key "$dlg" Tab Tab Tab Tab Tab space Tab space Return
  for _ in $(seq 50); do [ -n "$(record)" ] && return 0; sleep 0.1; done
  fail "the profile was not written"
}

# Saved on the second screen at (1300, 200), 300 x 280, five starts in a row.
saved_geometry_round_trips() {
  [ "${1:-}" = openbox ] && start_openbox
  mkdir -p "$XDG_CONFIG_HOME/Dayloom"
  printf '[Dayloom]\nProfile type 1 = %s\n' \
    "20 1F 14 05 C8 00 18 01 2C 01 11 00 08 00 30 30 00 30 30 00 00 00" \
    >"$XDG_CONFIG_HOME/Dayloom/profile"
  local saved expected
  saved=$(record)
  expected=$(recorded_frame)
  [ "$expected" = "1300 288 300 280" ] || fail "the record reads as $expected"
  for cycle in 1 2 3 4 5; do
    start env
    frame_becomes "$wid" "$expected"
    save_position
    [ "$(record)" = "$saved" ] || fail "start $cycle saved $(record), not $saved"
    key "$wid" F3
    expect_exit_0
  done
}

# Starts Dayloom, opens the configuration and the chooser in turn and
# sets $config and $chooser to their frames.
frames_of_dialogs() {
  start env
  key "$wid" ctrl+c
  find_window Configuration
  config=$(frame_of "$dlg")
  key "$dlg" Escape
  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  chooser=$(frame_of "$dlg")
  key "$dlg" Escape
  key "$wid" F3
  expect_exit_0
}

# The chooser's template stands it 8 units above the desktop's bottom, the
# configuration's 30: a 40-pel panel covers the one, not the other.
dialogs_stay_inside_the_work_area() {
  local bare_config bare_chooser config chooser
  frames_of_dialogs
  bare_config=$config bare_chooser=$chooser
  start_openbox
  start_panel 40
  frames_of_dialogs
  local x y w h bx by bw bh
  # Where it fits, the template's place, the decorations' bottom on it.
  read -r x y w h <<<"$config"
  read -r bx by bw bh <<<"$bare_config"
  [ "$x" -eq "$bx" ] && [ $((y + h)) -eq $((by + bh)) ] ||
    fail "configuration at $config under openbox, at $bare_config without"
  # Where it does not, moved up just above the panel, and no further.
  read -r x y w h <<<"$chooser"
  read -r bx by bw bh <<<"$bare_chooser"
  [ "$x" -eq "$bx" ] && [ $((y + h)) -eq $((desktop_height - 40)) ] ||
    fail "chooser at $chooser above a 40-pel panel, at $bare_chooser without"
}

# Keys pressed as they come, into whatever window has the keyboard: no
# window is made to take it first.
press() { xdotool key --delay 50 "$@"; }

# "File not Found" over the chooser, then the confirmation of a stamp over
# the calendar: once each box is closed, the next keys reach the window
# that had them before it, at the control that had them.
keyboard_comes_back_after_a_box() {
  [ "${1:-}" = openbox ] && start_openbox
  local files="$work/files"
  mkdir -p "$files"
  : >"$files/notes.md"
  cd "$files"
  # The clock is faked, the file's stamps are not: Dayloom reads back the
  # stamp it set.
  start "${faked_clock[@]}" NO_FAKE_STAT=1
  if [ "${1:-}" = openbox ]; then
    # The window manager gives the new window the keyboard.
    focus_is "Dayloom | text | Dayloom"
    press ctrl+d
  else
    key "$wid" ctrl+d
  fi
  find_window "Choose File to Datestamp"
  focus_is "Choose File to Datestamp | list | Drives"
  # Past the directory and file lists and the check box to File Name.
  press Tab Tab Tab Tab ctrl+a m i s s Return
  focus_is "File not Found | *"
  press Return
  press i n g
  focus_is "Choose File to Datestamp | text | File Name | missing"
  press ctrl+a n o t e s period m d Return
  find_window "Change File Date"
  focus_is "Change File Date | list | Year"
  press alt+o
  focus_is "$files/notes.md | *"
  press Return
  press ctrl+n
  screen_shows "     February 2025"
  press F3
  expect_exit_0
}

run "Saved geometry comes back exactly on the second screen, five times (no window manager)" \
  saved_geometry_round_trips
run "Saved geometry comes back exactly on the second screen, five times (openbox)" \
  saved_geometry_round_trips openbox
run "Dialogs keep their place where it fits, else move just inside the work area" \
  dialogs_stay_inside_the_work_area
run "After a message box the keyboard is back where it was (no window manager)" \
  keyboard_comes_back_after_a_box
run "After a message box the keyboard is back where it was (openbox)" \
  keyboard_comes_back_after_a_box openbox

finish
