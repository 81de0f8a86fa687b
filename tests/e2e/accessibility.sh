#!/usr/bin/env bash
# What a screen reader gets of Dayloom through the accessibility bus: each
# control named by, and related to, the static text its dialog places for
# it; dialogs named by their titles, the help page (no text in its title
# bar) by its heading; the calendar a named multi-line text whose clock tick
# is told as the characters that changed, and a new month from its title;
# every text answers a reader's questions by pieces at once.
source "$(dirname "$0")/lib.sh"

files="$work/files"
mkdir -p "$files"
: >"$files/notes.md"

# The window's controls as a screen reader tells them apart, into
# $work/labels.txt (see labels.py).
labels_of() {
  /usr/bin/python3 "$here/labels.py" "$1" >"$work/labels.txt" 2>&1 ||
    { cat "$work/labels.txt" >&2; fail "no window named $1"; }
}

# Every given line is among them.
labels_hold() {
  local line
  for line in "$@"; do
    grep -qxF -- "$line" "$work/labels.txt" || { cat "$work/labels.txt" >&2; fail "no line: $line"; }
  done
}

controls_are_named_by_their_labels() {
  touch -d "2025-10-21 08:30:00" "$files/notes.md"
  cd "$files"
  start env
  key "$wid" ctrl+c
  find_window Configuration
  labels_of Configuration
  labels_hold "dialog | Configuration" \
    "list | Foreground | labelled by label Foreground" \
    "label | Foreground | label for list Foreground" \
    "list | Backgound | labelled by label Backgound" \
    "label | Backgound | label for list Backgound" \
    "list | Font Size | labelled by label Font Size" \
    "label | Font Size | label for list Font Size" \
    "check box | Save Window Position" "check box | Save values to disk"
  # One heading stands over both lists of the birthday; each says which it is.
  labels_hold "list | Enter Your Birthday, Month | labelled by label Enter Your Birthday" \
    "list | Enter Your Birthday, Day | labelled by label Enter Your Birthday"
  key "$dlg" Escape

  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  labels_of "Choose File to Datestamp"
  labels_hold "dialog | Choose File to Datestamp" \
    "list | Drives | labelled by label Drives" \
    "list | Directories | labelled by label Directories" \
    "list | Files | labelled by label Files" \
    "label | Files | label for list Files" \
    "text | File Name | labelled by label File Name" \
    "label | File Name | label for text File Name" \
    "check box | Include Hidden Files"
  focus_is "Choose File to Datestamp | list | Drives"
  key "$dlg" Tab Tab n Return
  find_window "Change File Date"
  labels_of "Change File Date"
  labels_hold "dialog | Change File Date" \
    "list | Year | labelled by label Year" "list | Month | labelled by label Month" \
    "list | Day | labelled by label Day" "list | Hour | labelled by label Hour" \
    "list | Minute | labelled by label Minute" \
    "label | Minute | label for list Minute"
  focus_is "Change File Date | list | Year"
  # What the dialog shows of the file is its description; each stamp is
  # read with its heading.
  local stamp="10-21-25 08:30:00"
  window_shows "Change File Date | dialog | Change File Date | File: $files/notes.md. Creation "
  grep -qF "Last Written $stamp. Last Accessed " "$work/windows.txt" &&
    grep -qF ". File Size 0 Space Allocated 0 Slack " "$work/windows.txt" ||
    { cat "$work/windows.txt" >&2; fail "the description lacks the stamps or the sizes"; }
  window_shows "Change File Date | label | Last Written $stamp | "
  # A list that gets the keyboard tells its current item: the file's month.
  rm -f "$work/listening"
  /usr/bin/python3 "$here/focus_events.py" "list item | October" \
    "$work/listening" >"$work/focus_events.txt" 2>&1 &
  local listener=$!
  for _ in $(seq 50); do [ -e "$work/listening" ] && break; key "$dlg" Tab shift+Tab; done
  key "$dlg" Tab
  wait "$listener" || { cat "$work/focus_events.txt" >&2; fail "the month list did not tell its item"; }
  key "$dlg" alt+h

  # The help page: named by its heading, while its title bar stays empty.
  labels_of "Datestamp File"
  labels_hold "dialog | Datestamp File"
  local help="" w
  for w in $(xdotool search --onlyvisible --pid "$pid"); do
    [ "$w" = "$wid" ] || [ "$w" = "$dlg" ] || help=$w
  done
  [ -n "$help" ] || fail "no help window"
  xprop -id "$help" _NET_WM_NAME WM_NAME >"$work/title.txt"
  grep -qx '_NET_WM_NAME(UTF8_STRING) = *' "$work/title.txt" &&
    grep -qx 'WM_NAME(STRING) = *' "$work/title.txt" ||
    { cat "$work/title.txt" >&2; fail "the help page has a title"; }
}

# Every change in the file given, but those at the offset given, is a tick:
# a digit or two of the clock line, which ends at the offset given third.
only_ticks_in() {
  local kind offset length rest
  while read -r kind offset length rest; do
    [ "$offset" = "$2" ] && continue
    [ "$length" -le 2 ] && [ "$offset" -ge 0 ] && [ $((offset + length)) -le "$3" ] ||
      { cat "$1" >&2; fail "a tick told $kind of $length at $offset"; }
  done <"$1"
}

the_calendar_is_a_named_text_and_a_tick_tells_what_changed() {
  start "${faked_clock[@]}"
  screen_shows "     January 2025"
  /usr/bin/python3 "$here/surface.py" >"$work/surface.txt"
  for line in "role text" "name Dayloom" "state multi-line" "state read-only" \
    "line '     January 2025'" "line '  Mn Tu We Th Fr Sa Su'"; do
    grep -qxF "$line" "$work/surface.txt" || { cat "$work/surface.txt" >&2; fail "no $line"; }
  done
  # Row 1, the clock line, is the text's second line: a tick changes a
  # digit or two of its seconds, and only that is told.
  local clock_end title_at
  clock_end=$(awk '/^line / && ++k <= 2 { n += length($0) - 7 + 1 } END { print n }' "$work/surface.txt")
  title_at=$(awk '/^line / && ++k <= 3 { n += length($0) - 7 + 1 } END { print n }' "$work/surface.txt")
  /usr/bin/python3 "$here/text_events.py" 6 --count 2 >"$work/events.txt" ||
    { cat "$work/events.txt" >&2; fail "no tick was told"; }
  only_ticks_in "$work/events.txt" none "$clock_end"
  # Paged to the next month, the calendar is told from its title, as whole
  # lines; whatever else is told then is a tick.
  rm -f "$work/listening"
  /usr/bin/python3 "$here/text_events.py" 15 --line "     February 2025" \
    --listening "$work/listening" >"$work/page.txt" &
  local listener=$!
  for _ in $(seq 100); do [ -e "$work/listening" ] && break; sleep 0.1; done
  key "$wid" ctrl+n
  wait "$listener" || { cat "$work/page.txt" >&2; fail "February 2025 was not told whole"; }
  grep -q "^insert $title_at [0-9]* '     February 2025\\\\n  Mn Tu We Th Fr Sa Su\\\\n" \
    "$work/page.txt" || { cat "$work/page.txt" >&2; fail "the page was not told from its title"; }
  only_ticks_in "$work/page.txt" "$title_at" "$clock_end"
}

# Orca's next word, sentence or line at either end of File Name (a path,
# which starts with no word) and of the calendar (which starts with a line
# break) is answered at once, and the clock goes on.
a_reader_moving_by_pieces_never_stops_the_program() {
  cd "$files"
  start env
  local title
  for title in Dayloom "Choose File to Datestamp"; do
    [ "$title" = Dayloom ] || { key "$wid" ctrl+d; find_window "$title"; }
    /usr/bin/python3 "$here/text_pieces.py" "$title" >"$work/pieces.txt" 2>&1 ||
      { cat "$work/pieces.txt" >&2; fail "a piece of the text in $title was not told"; }
  done
  grep -qxF "text '$files'" "$work/pieces.txt" ||
    { cat "$work/pieces.txt" >&2; fail "File Name did not hold its path"; }
  local clock
  clock=$(/usr/bin/python3 "$here/screen_text.py" | sed -n 2p)
  for _ in $(seq 50); do
    [ "$(/usr/bin/python3 "$here/screen_text.py" | sed -n 2p)" != "$clock" ] && return 0
    sleep 0.1
  done
  fail "the clock stopped at $clock"
}

# After every refill of the chooser's lists (Enter on a directory, the
# hidden files ticked, a pattern entered), the focus a reader is told stays
# where the keyboard is: an item gains it only while its own list has the
# keyboard.
focus_is_told_only_where_the_keyboard_is() {
  mkdir -p "$files/deeper"
  cd "$files"
  start env
  key "$wid" ctrl+d
  find_window "Choose File to Datestamp"
  focus_is "Choose File to Datestamp | list | Drives"
  rm -f "$work/listening"
  /usr/bin/python3 "$here/focus_events.py" "push button | OK" "$work/listening" \
    >"$work/focus_events.txt" 2>&1 &
  local listener=$!
  for _ in $(seq 50); do [ -e "$work/listening" ] && break; key "$dlg" Tab shift+Tab; done
  # Into deeper/ and back up; to the check box, ticked; a pattern in File
  # Name; then OK, where the listener stops.
  key "$dlg" Tab End Return
  window_shows "Choose File to Datestamp | list item | .. | "
  key "$dlg" Down Return
  window_shows "Choose File to Datestamp | list item | deeper | "
  key "$dlg" Tab Tab space
  key "$dlg" Tab ctrl+a asterisk period m d Return
  window_shows "Choose File to Datestamp | text | File Name | "
  key "$dlg" Tab
  wait "$listener" || { cat "$work/focus_events.txt" >&2; fail "the focus never reached OK"; }
  # Each item that gains the focus is in the list that gained it last.
  awk -F' [|] ' '$1 != "list item" { holder = $2; next }
    $3 != holder { print "an item of " $3 " gained the focus while " holder " had the keyboard: " $0; bad = 1 }
    END { exit bad }' "$work/focus_events.txt" ||
    { cat "$work/focus_events.txt" >&2; fail "the focus was told where the keyboard was not"; }
}

run "Controls are named by their labels; the help page by its heading, with no title" \
  controls_are_named_by_their_labels
run "The calendar is a named multi-line text; a tick tells only what changed, a month its title first" \
  the_calendar_is_a_named_text_and_a_tick_tells_what_changed
run "After every refill of the chooser's lists, the focus is told only where the keyboard is" \
  focus_is_told_only_where_the_keyboard_is
run "A reader moving by pieces of File Name or the calendar never stops the program" \
  a_reader_moving_by_pieces_never_stops_the_program

finish
