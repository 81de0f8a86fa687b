#!/usr/bin/env bash
# The file chooser, end to end: Ctrl+D over the calendar, the lists read as
# a screen reader reads them, a file chosen with the keyboard alone, and a
# directory larger than a list holds.
source "$(dirname "$0")/lib.sh"

files="$work/files"
mkdir -p "$files/sub"
: >"$files/alpha.txt"
: >"$files/notes.md"
: >"$files/sub/inner.txt"

ctrl_d_lists_the_directory_and_a_file_is_chosen_by_keys() {
  cd "$files"
  start env
  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  local chooser="Choose File to Datestamp"
  # The drive of the root file system, described by its mount path; the
  # directory list below a root starts with "/"; the files.
  window_shows "$chooser | list item | / | /"
  window_shows "$chooser | list item | .. | "
  window_shows "$chooser | list item | sub | "
  window_shows "$chooser | list item | alpha.txt | "
  window_shows "$chooser | list item | notes.md | "
  grep -q "$chooser | list item | inner.txt | " "$work/windows.txt" &&
    fail "a file of the subdirectory is listed here"
  focus_is "$chooser | list | Drives"
  # From the drive list to the files, "n" for notes.md, Enter takes it.
  key "$dlg" Tab Tab n Return
  # The chosen file's stamps follow; Esc leaves them as they are.
  find_window "Change File Date"
  window_shows "Change File Date | label | File:  $files/notes.md | "
  focus_is "Change File Date | list | Year"
  key "$dlg" Escape
  key "$wid" F3
  expect_exit_0
}

escape_ends_the_chooser_where_it_was_left() {
  cd "$files"
  start env
  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  focus_is "Choose File to Datestamp | list | Drives"
  # Into "sub" (found by its first letter), then cancel.
  key "$dlg" Tab s Return
  window_shows "Choose File to Datestamp | list item | inner.txt | "
  key "$dlg" Escape
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Choose File to Datestamp$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  xdotool search --onlyvisible --name '^Choose File to Datestamp$' >/dev/null 2>&1 &&
    fail "the chooser is still open"
  # The next opening starts in the directory last shown.
  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  window_shows "Choose File to Datestamp | list item | inner.txt | "
  key "$dlg" Escape
  key "$wid" F3
  expect_exit_0
}

# A directory change that fails refills the list; the keys then act from
# its first item, so End goes to its last one, not to "/".
after_a_refused_change_end_goes_to_the_last_directory() {
  local dirs="$work/dirs"
  mkdir -p "$dirs/aaa" "$dirs/bbb" "$dirs/zzz"
  : >"$dirs/bbb/inside.txt"
  cd "$dirs"
  start env
  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  focus_is "Choose File to Datestamp | list | Drives"
  key "$dlg" Tab End
  focus_is "Choose File to Datestamp | list | Directories"
  rmdir "$dirs/zzz"
  key "$dlg" Return
  window_shows "Choose File to Datestamp | list item | bbb | "
  grep -q "Choose File to Datestamp | list item | zzz | " "$work/windows.txt" &&
    fail "zzz is still listed"
  key "$dlg" End Return
  window_shows "Choose File to Datestamp | list item | inside.txt | "
  key "$dlg" Escape
  key "$wid" F3
  expect_exit_0
}

# The first and last child and the description of each list, as a screen
# reader finds them without walking every item, once they hold the wanted
# line ("title | list name | ...").
list_ends_show() { reader_finds list_ends.py "$1" "$work/lists.txt" "no list shows: $1"; }

# Past the 32,767 names a list holds, the list shows the alphabetically
# first and says after them, and to a screen reader as the list's
# description, how many more there are; a typed name reaches one of them.
past_what_a_list_holds_the_first_files_show_and_the_rest_are_typed() {
  local many="$work/many"
  mkdir -p "$many"
  # Made last to first, so that the directory's order is not the list's.
  (cd "$many" && seq -f 'file-%05g.txt' 32799 -1 0 | xargs touch)
  cd "$many"
  start env
  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  local chooser="Choose File to Datestamp"
  local note="33 more files after these: type a name or a pattern in File Name"
  list_ends_show "$chooser | Files | $note"
  list_ends_show "$chooser | Files | first | list item | file-00000.txt"
  list_ends_show "$chooser | Files | last | label | $note"
  focus_is "$chooser | list | Drives"
  key "$dlg" Tab Tab Tab Tab
  focus_is "$chooser | text | *"
  key "$dlg" ctrl+a
  xdotool type --delay 20 file-32799.txt
  key "$dlg" alt+o
  find_window "Change File Date"
  window_shows "Change File Date | label | File:  $many/file-32799.txt | "
  key "$dlg" Escape
  key "$wid" F3
  expect_exit_0
}

run "Ctrl+D lists the directory; a file is chosen by keys" \
  ctrl_d_lists_the_directory_and_a_file_is_chosen_by_keys
run "Escape ends the chooser; the next opening starts where it was left" \
  escape_ends_the_chooser_where_it_was_left
run "After a refused directory change, End goes to the last directory" \
  after_a_refused_change_end_goes_to_the_last_directory
run "Past what a list holds, the first files show and the rest are reached by name" \
  past_what_a_list_holds_the_first_files_show_and_the_rest_are_typed

finish
