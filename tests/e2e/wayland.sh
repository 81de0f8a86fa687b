#!/usr/bin/env bash
# Dayloom on a Wayland session: a Weston compositor of its own, drawn on the
# virtual X display and fed by real key presses on it, with XWayland beside
# it. Where X is there, Dayloom runs on it; without X, or when the user says
# so, it runs as a native Wayland client, and the compositor alone places
# its windows.
source "$(dirname "$0")/lib.sh"
app_id=${DAYLOOM_APP_ID:?the application id of the desktop entry}

# lib.sh chose X for the program; here the session decides. What the
# program shows is read off the compositor's output, not through the
# accessibility bus.
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# The compositor's socket goes in the run's own runtime directory.
socket=dayloom-e2e
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
  --xwayland --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
# The compositor outlives each case; its own clients end with it.
weston=$!
trap 'kill "$weston" 2>/dev/null; cleanup' EXIT
xwayland=""
for _ in $(seq 50); do
  xwayland=$(grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" 2>/dev/null | grep -o ':[0-9]*$') &&
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  sleep 0.1
done
[ -n "$xwayland" ] || { cat "$work/weston.log" >&2; fail "weston did not start with XWayland"; }
compositor=$(xdotool search --classname '^weston' | head -n 1)
[ -n "$compositor" ] || fail "no compositor window"

# Starts dayloom in a Wayland session with the given environment on top
# (DISPLAY=... for X beside it) and sets $pid. A native client logs the
# protocol it speaks, which tells where the compositor sends the keys.
launch() {
  env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=client "$@" \
    "$bin" >"$work/dayloom.log" 2>&1 &
  pid=$!
  pids+=("$pid")
}

# Sends real keys to whatever the compositor has given the keyboard to.
press() { key "$compositor" "$@"; }

# The number of pels the compositor shows in the calendar's dark blue.
blue_pels() {
  timeout 10 import -window "$compositor" png:- 2>/dev/null |
    convert - -fill black +opaque '#0000AA' -fill white -opaque '#0000AA' \
      -format '%[fx:round(mean*w*h)]' info:
}

# Waits until the compositor shows the calendar: most of its client area.
shows_calendar() {
  local pels=0
  for _ in $(seq 50); do
    pels=$(blue_pels)
    [ "$pels" -gt 20000 ] && return 0
    sleep 0.1
  done
  fail "the compositor shows $pels pels of the calendar, not a window of it"
}

# The native client's surface that holds the keyboard, or nothing.
keyboard_surface() {
  grep -oE 'wl_keyboard@[0-9]+\.(enter|leave)\([0-9]+, [a-z_@0-9]+' "$work/dayloom.log" |
    tail -n 1 | sed -n 's/.*\.enter([0-9]*, //p'
}

# Whether the surface has been drawn since it last got the keyboard: the
# client took the keyboard in and shows its window active, with the focus
# where the window placed it. Keys sent before may find no focus yet.
drawn_since_keyboard() {
  awk -v s="$1" '
    index($0, "wl_keyboard@") && index($0, ".enter(") && index($0, " " s ",") { entered = 1; drawn = 0 }
    entered && index($0, "-> " s ".commit()") { drawn = 1 }
    END { exit !drawn }' "$work/dayloom.log"
}

# Waits until the keyboard is on some surface of the client (any), on its
# main window's (main) or on another's (other), and the client has taken it
# in there.
keyboard_on() {
  local surface=""
  for _ in $(seq 50); do
    surface=$(keyboard_surface)
    case $1 in
      any) [ -n "$surface" ] ;;
      main) [ "$surface" = "$main" ] ;;
      other) [ -n "$surface" ] && [ "$surface" != "$main" ] ;;
      *) false ;;
    esac && drawn_since_keyboard "$surface" && return 0
    sleep 0.1
  done
  fail "the keyboard is on '$surface', not on the $1 surface, drawn since it got it"
}

# The native window's own surface, once it has the keyboard.
native_window() {
  shows_calendar
  keyboard_on any
  main=$(keyboard_surface)
}

# Dayloom's window on XWayland, if it has one.
on_x() { DISPLAY=$xwayland xdotool search --all --onlyvisible --pid "$pid" --name '^Dayloom$' 2>/dev/null | head -n 1; }

with_x_beside_it_runs_on_xwayland() {
  launch DISPLAY="$xwayland"
  local wid=""
  for _ in $(seq 100); do wid=$(on_x) && [ -n "$wid" ] && break; sleep 0.1; done
  [ -n "$wid" ] || fail "no Dayloom window on XWayland"
  shows_calendar
  for _ in $(seq 50); do [ "$(DISPLAY=$xwayland xdotool getwindowfocus)" = "$wid" ] && break; sleep 0.1; done
  [ "$(DISPLAY=$xwayland xdotool getwindowfocus)" = "$wid" ] || fail "XWayland gave Dayloom's window no keyboard"
  press F3
  expect_exit_0
}

without_x_runs_natively() {
  launch
  native_window
  # The compositor matches the window to the desktop entry by this name.
  grep -q "set_app_id(\"$app_id\")" "$work/dayloom.log" || fail "the window does not name $app_id"
  press F3
  expect_exit_0
}

the_users_choice_wins_over_x() {
  launch DISPLAY="$xwayland" QT_QPA_PLATFORM=wayland
  native_window
  [ -z "$(on_x)" ] || fail "Dayloom runs on XWayland against the user's choice"
  press F3
  expect_exit_0
}

an_unreachable_x_falls_back_to_wayland() {
  launch DISPLAY=:999
  native_window
  press F3
  expect_exit_0
}

# The window position bytes (x, then y, little-endian) of the saved record.
saved_position() {
  for _ in $(seq 50); do [ -s "$XDG_CONFIG_HOME/Dayloom/profile" ] && break; sleep 0.1; done
  sed -n 's/^Profile type 1 = \(.. .. .. .. .. ..\).*/\1/p' "$XDG_CONFIG_HOME/Dayloom/profile" |
    cut -d' ' -f3-6
}

# Natively the compositor places the window and tells nobody where: saving
# keeps the position the settings held, or none, never a made-up one.
position_saved_natively() {
  local held=$1 expected=$2
  rm -rf "$XDG_CONFIG_HOME/Dayloom"
  if [ -n "$held" ]; then
    mkdir -p "$XDG_CONFIG_HOME/Dayloom"
    printf '[Dayloom]\nProfile type 1 = 20 1F %s 01 01 C8 00 11 00 08 00 30 30 00 30 30 00 00 00\n' \
      "$held" >"$XDG_CONFIG_HOME/Dayloom/profile"
  fi
  launch
  native_window
  press ctrl+c
  keyboard_on other
  # Five tab stops on to "Save Window Position", one more to "Save values to
  # disk", then OK.
  press Tab Tab Tab Tab Tab space Tab space Return
  keyboard_on main
  local saved
  saved=$(saved_position)
  [ "$saved" = "$expected" ] || fail "saved position $saved, not $expected"
  press F3
  expect_exit_0
}

run "With X beside Wayland, Dayloom runs on XWayland; F3 ends it" with_x_beside_it_runs_on_xwayland
run "Without X, Dayloom runs natively under its desktop entry's name" without_x_runs_natively
run "QT_QPA_PLATFORM=wayland runs natively though X is there" the_users_choice_wins_over_x
run "An X display that cannot be reached falls back to native Wayland" an_unreachable_x_falls_back_to_wayland
run "Natively, no saved position stays none" position_saved_natively "" "FF FF 00 00"
run "Natively, a saved position is kept as it was" position_saved_natively "2C 01 C8 00" "2C 01 C8 00"

finish
