#!/usr/bin/env bash
# The chooser's File Name field, end to end: the name an assistive tool puts
# there through the accessibility bus is the one taken, and a path pasted
# from the clipboard with real keys is refused whole when it is too long,
# never cut into another file's name.
source "$(dirname "$0")/lib.sh"

files="$work/files"
mkdir -p "$files"
for f in a.txt b.txt victim victi; do printf 'text' >"$files/$f"; done
touch -m -d '2001-02-03 04:05:06' "$files"/*

chooser="Choose File to Datestamp"

the_name_an_assistive_tool_sets_is_the_one_taken() {
  cd "$files"
  start env
  key "$wid" ctrl+d
  find_window "$chooser"
  focus_is "$chooser | list | *"
  # "b.txt" selected in the file list shows in the field; then the tool
  # sets another name there without a key press.
  key "$dlg" Tab Tab b
  window_shows "$chooser | list item | b.txt | "
  local set
  set=$(/usr/bin/python3 "$here/field_text.py" set "$chooser" "$files/a.txt")
  [ "$set" = "$files/a.txt" ] || fail "the field holds $set"
  key "$dlg" alt+o
  find_window "Change File Date"
  window_shows "Change File Date | label | File:  $files/a.txt | "
  key "$dlg" Escape
  key "$wid" F3
  expect_exit_0
}

a_pasted_path_too_long_is_refused_whole() {
  # 4,096 characters: one more than a path holds. Cut to fit, it would end
  # in "victi", which is another file.
  # Padded with "./", whatever the parity of the directory's path: "//"
  # names the same directory as "/".
  local pasted="$files/"
  [ $(((4096 - ${#pasted} - 6) % 2)) -eq 0 ] || pasted+="/"
  while [ $((${#pasted} + 6)) -lt 4096 ]; do pasted+="./"; done
  pasted+="victim"
  [ ${#pasted} -eq 4096 ] || fail "the text is ${#pasted} long"
  printf '%s' "$pasted" | xclip -selection clipboard -i
  cd "$files"
  start env
  key "$wid" ctrl+d
  find_window "$chooser"
  focus_is "$chooser | list | *"
  key "$dlg" Tab Tab Tab Tab
  focus_is "$chooser | text | *"
  key "$dlg" ctrl+a ctrl+v alt+o
  window_shows "Unrecognized path | label | Error 206 retrieving path information | "
  local box
  box=$(xdotool search --onlyvisible --name '^Unrecognized path$' | head -n 1)
  [ -n "$box" ] || fail "no box"
  key "$box" Return
  key "$dlg" Escape
  key "$wid" F3
  expect_exit_0
  [ "$(stat -c %y "$files/victi")" = "2001-02-03 04:05:06.000000000 +0000" ] ||
    fail "victi was stamped"
}

run "The name an assistive tool sets is the one taken" \
  the_name_an_assistive_tool_sets_is_the_one_taken
run "A pasted path too long is refused whole" a_pasted_path_too_long_is_refused_whole

finish
