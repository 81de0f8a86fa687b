#!/usr/bin/env bash
# The calendar and its configuration, end to end.
source "$(dirname "$0")/lib.sh"

f3_ends_with_exit_code_0() {
  start env
  key "$wid" F3
  expect_exit_0
}

opens_on_the_clock_month_and_pages_on() {
  start "${faked_clock[@]}"
  screen_shows "     January 2025"
  key "$wid" ctrl+n
  screen_shows "     February 2025"
  key "$wid" ctrl+x
  expect_exit_0
}

configure_saves_colours_for_the_next_start() {
  start env
  key "$wid" ctrl+c
  find_window Configuration
  focus_is "Configuration | list | Foreground"
  # Foreground White -> Yellow, background Dk. Blue -> Dk. Red, then tick
  # "Save values to disk" (five tab stops on) and press OK with Enter.
  key "$dlg" Up Tab Down Down Down Tab Tab Tab Tab Tab space
  key "$dlg" Return
  for _ in $(seq 50); do [ -s "$XDG_CONFIG_HOME/Dayloom/profile" ] && break; sleep 0.1; done
  grep -q '^Profile type 1 = 20 4E ' "$XDG_CONFIG_HOME/Dayloom/profile" ||
    { cat "$XDG_CONFIG_HOME/Dayloom/profile" >&2; fail "profile lacks the new colours"; }
  key "$wid" F3
  expect_exit_0
  start env
  screen_shows "Next holiday -"
  local colour
  colour=$(pel "$wid" 190 120)
  [ "$colour" = "#AA0000" ] || fail "background is $colour, not dark red"
  key "$wid" F3
  expect_exit_0
}

run "F3 ends Dayloom with exit code 0" f3_ends_with_exit_code_0
run "Opens on the month of the clock; Ctrl+N pages on" opens_on_the_clock_month_and_pages_on
run "Configure saves the colours; the next start shows them" configure_saves_colours_for_the_next_start

finish
