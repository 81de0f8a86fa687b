#!/usr/bin/env bash
# Datestamp File, end to end: a file chosen by keys, its stamps read as a
# screen reader reads them, the new stamp confirmed, and the file carrying
# it with its access time as it was.
source "$(dirname "$0")/lib.sh"

files="$work/files"
mkdir -p "$files"
printf 'twelve bytes' >"$files/notes.md"
touch -m -d '1990-12-21 14:05:36.5' "$files/notes.md"
touch -a -d '2021-06-07 08:09:10.987654321' "$files/notes.md"

the_chosen_stamp_is_written_and_nothing_else_moves() {
  local file="$files/notes.md"
  local access
  access=$(stat -c %x "$file")
  cd "$files"
  start env
  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  focus_is "Choose File to Datestamp | list | Drives"
  key "$dlg" Tab Tab n Return
  find_window "Change File Date"
  local title="Change File Date"
  window_shows "$title | label | File:  $file | "
  window_shows "$title | label | Last Written 12-21-90 14:05:36 | "
  window_shows "$title | label | Attribute Value 0 | "
  window_shows "$title | list item | 1990 | "
  grep -q "$title | label | File Size 12     Space Allocated " "$work/windows.txt" ||
    fail "no sizes shown"
  focus_is "$title | list | Year"
  # The lists opened on the file's own stamp: OK writes it at 0 seconds.
  key "$dlg" alt+o
  window_shows "$file | label | Date and time changed to"
  grep -qx "     12-21-90  14:05:00 | " "$work/windows.txt" || fail "no new stamp confirmed"
  local box
  box=$(xdotool search --onlyvisible --name "^$file\$" | head -n 1)
  [ -n "$box" ] || fail "no confirmation box"
  key "$box" Return
  key "$wid" F3
  expect_exit_0
  [ "$(stat -c %y "$file")" = "1990-12-21 14:05:00.000000000 +0000" ] ||
    fail "last written $(stat -c %y "$file")"
  [ "$(stat -c %x "$file")" = "$access" ] || fail "accessed $(stat -c %x "$file"), was $access"
  [ "$(cat "$file")" = "twelve bytes" ] || fail "the contents changed"
}

run "The chosen stamp is written; nothing else of the file moves" \
  the_chosen_stamp_is_written_and_nothing_else_moves

finish
