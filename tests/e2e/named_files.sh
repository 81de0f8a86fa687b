#!/usr/bin/env bash
# Files named on the command line or dropped on the calendar, end to end:
# each set goes through Datestamp File without the chooser, the first file
# through Change File Date, then one decision for the others and one
# account, and `stat` tells what changed. Named ones open no calendar
# window, the exit code says whether all were stamped, and under a window
# manager each dialog is a window of its own that it gives the keyboard to.
# Drops come from a drag source of the tests' own (XDND), which reports
# whether the calendar took them and with what action; anything but local
# files is refused.
source "$(dirname "$0")/lib.sh"

files="$work/files"
mkdir -p "$files"
wm=""

make_files() {
  local name
  for name in "$@"; do
    printf 'twelve bytes' >"$files/$name"
    touch -m -d '2021-06-07 08:09:10.5' "$files/$name"
    touch -a -d '2022-01-02 03:04:05.25' "$files/$name"
  done
}

# All that `stat` tells of a file but its change time.
stats() { stat -c '%y | %x | %s | %a | %i' "$1"; }

# Starts dayloom in the files' directory with the arguments; sets $pid.
launch() {
  (cd "$files" && exec "$bin" "$@") >"$work/dayloom.log" 2>&1 &
  pid=$!
  pids+=("$pid")
}

# Waits until the window of that title has the keyboard, as a screen reader
# tells it; without a window manager the test hands it over first.
keyboard_in() {
  find_window "$1"
  [ -n "$wm" ] || xdotool windowfocus --sync "$dlg"
  focus_is "$1 | *"
}

# Real key presses into whichever window has the keyboard.
press() { xdotool key --delay 50 "$@"; }

# The Change File Date dialog shows the file; OK writes the stamp it opened
# on (the file's own, at 0 seconds) and the confirmation is closed.
stamp_in_dialog() {
  keyboard_in "Change File Date"
  window_shows "Change File Date | label | File:  $files/$1 | "
  press alt+o
  keyboard_in "$files/$1"
  window_shows "$files/$1 | label | Date and time changed to"
  press Return
}

cancel_in_dialog() {
  keyboard_in "Change File Date"
  window_shows "Change File Date | label | File:  $files/$1 | "
  press Escape
}

# The first file of a set is stamped in its dialog; its stamp comes back
# with the question for the others, answered with those keys.
stamp_first_and_decide() {
  keyboard_in "Change File Date"
  window_shows "Change File Date | label | File:  $files/$1 | "
  press alt+o
  keyboard_in "Datestamp File"
  window_shows "Datestamp File | label | Date and time changed to 06-07-21  08:09:00 | "
  window_shows "Datestamp File | label | $2 | "
  press "$3"
}

# The set's account holds that line; Return closes it.
account_shows() {
  keyboard_in "Datestamp Files"
  window_shows "Datestamp Files | $1"
  press Return
}

stamped() {
  [ "$(stat -c %y "$files/$1")" = "2021-06-07 08:09:00.000000000 +0000" ] ||
    fail "$1 last written $(stat -c %y "$files/$1")"
}

three_named_files_take_one_decision_and_are_all_stamped() {
  make_files a.txt b.txt c.txt
  local access
  access=$(stat -c %x "$files/a.txt")
  launch a.txt b.txt "$files/c.txt"
  stamp_first_and_decide a.txt "Give the other 2 files the same date and time?" Return
  account_shows "label | Stamped 3 of 3 files with 06-07-21  08:09:00. | "
  xdotool search --onlyvisible --name '^Dayloom$' >/dev/null 2>&1 && fail "the calendar window opened"
  expect_exit 0
  local name
  for name in a.txt b.txt c.txt; do
    stamped "$name"
    [ "$(stat -c %x "$files/$name")" = "$access" ] || fail "$name accessed $(stat -c %x "$files/$name")"
  done
}

# Started with a file, Change File Date has no calendar window behind it; it
# shows the program's icon all the same, the one the calendar shows.
the_dialog_shows_the_programs_icon() {
  make_files a.txt
  start env
  local calendar_icon dialog_icon
  calendar_icon=$(xprop -id "$wid" _NET_WM_ICON | md5sum)
  key "$wid" F3
  expect_exit 0
  launch a.txt
  find_window "Change File Date"
  dialog_icon=$(xprop -id "$dlg" _NET_WM_ICON | md5sum)
  xprop -id "$dlg" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = ' || fail "the dialog has no icon"
  [ "$dialog_icon" = "$calendar_icon" ] || fail "the dialog's icon is not the calendar's"
  cancel_in_dialog a.txt
  expect_exit 1
}

one_at_a_time_each_has_its_dialog_and_a_cancel_leaves_it_as_it_was() {
  make_files a.txt b.txt c.txt
  local before
  before=$(stats "$files/c.txt")
  launch a.txt b.txt c.txt
  stamp_first_and_decide a.txt "Give the other 2 files the same date and time?" alt+o
  stamp_in_dialog b.txt
  cancel_in_dialog c.txt
  account_shows "list item | c.txt — Change File Date was cancelled"
  expect_exit 1
  stamped a.txt
  stamped b.txt
  [ "$(stats "$files/c.txt")" = "$before" ] || fail "c.txt is now $(stats "$files/c.txt"), was $before"
}

a_missing_file_is_told_and_the_next_is_still_stamped() {
  make_files a.txt
  launch gone.txt a.txt
  keyboard_in "$files/gone.txt"
  window_shows "$files/gone.txt | label | Unable to access the file | "
  press Return
  stamp_in_dialog a.txt
  account_shows "list item | gone.txt — not found"
  expect_exit 1
  [ ! -e "$files/gone.txt" ] || fail "a file was made"
  stamped a.txt
}

# A name holding ".." after a link to a directory goes up from the link's
# target, as the kernel takes it and `touch` would: the file stamped is
# other/victim, and the victim beside the link is left alone.
a_name_through_a_link_is_the_file_the_kernel_means() {
  mkdir -p "$work/other/sub"
  ln -s ../other/sub "$files/d"
  make_files victim
  cp -p "$files/victim" "$work/other/victim"
  local before
  before=$(stats "$files/victim")
  launch d/../victim
  keyboard_in "Change File Date"
  window_shows "Change File Date | label | File:  $work/other/victim | "
  press alt+o
  keyboard_in "$work/other/victim"
  press Return
  expect_exit 0
  [ "$(stat -c %y "$work/other/victim")" = "2021-06-07 08:09:00.000000000 +0000" ] ||
    fail "other/victim last written $(stat -c %y "$work/other/victim")"
  [ "$(stats "$files/victim")" = "$before" ] || fail "the victim beside the link changed"
}

under_a_window_manager_each_dialog_gets_the_keyboard_and_lies_on_the_screen() {
  start_openbox
  make_files a.txt b.txt
  launch a.txt b.txt
  stamp_first_and_decide a.txt "Give the other file the same date and time?" alt+o
  keyboard_in "Change File Date"
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$dlg" | grep -E '^(X|Y|WIDTH|HEIGHT)=' |
    sed 's/^X=/x=/;s/^Y=/y=/;s/^WIDTH=/w=/;s/^HEIGHT=/h=/')"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] ||
    fail "the dialog lies at $x,$y, $w x $h, off the 1280 x 1024 screen"
  cancel_in_dialog b.txt
  account_shows "label | Stamped 1 of 2 files. | "
  expect_exit 1
  kill "$wm"
  wm=""
}

drop=${XDND_DROP:?path of the drag source}

# Drops a text/uri-list of those lines on the calendar window.
drop_uris() {
  local list=""
  for line in "$@"; do list+="$line"$'\r\n'; done
  "$drop" "$wid" text/uri-list "$list"
}

dropped_files_take_one_decision_and_only_they_are_stamped() {
  make_files a.txt b.txt c.txt
  start env
  drop_uris "http://example.org/a.txt" "# a comment" "file://$files/a.txt" \
    "file://localhost$files/b.txt" "file://$files/c.txt" >"$work/drop.txt" ||
    fail "the drop was not taken: $(cat "$work/drop.txt")"
  grep -qx "finished XdndActionCopy" "$work/drop.txt" || fail "the drop ended $(cat "$work/drop.txt")"
  stamp_first_and_decide a.txt "Give the other 2 files the same date and time?" Return
  account_shows "label | Stamped 3 of 3 files with 06-07-21  08:09:00. | "
  key "$wid" F3
  expect_exit 0
  stamped a.txt
  stamped b.txt
  stamped c.txt
}

# A name that is no UTF-8 comes percent-encoded, and is stamped as it is.
a_dropped_name_that_is_no_utf8_is_stamped() {
  make_files $'caf\xE9.txt'
  start env
  drop_uris "file://$files/caf%E9.txt" >"$work/drop.txt" || fail "the drop was not taken"
  keyboard_in "Change File Date"
  window_shows "Change File Date | label | File:  $files/caf"
  press alt+o
  keyboard_in "$files/caf"$'\xEF\xBF\xBD'".txt" # the byte shows as a replacement mark
  press Return
  key "$wid" F3
  expect_exit 0
  [ "$(stat -c %y "$files/"$'caf\xE9.txt')" = "2021-06-07 08:09:00.000000000 +0000" ] ||
    fail "the file was not stamped"
}

# Drops a text/uri-list until the calendar takes it: while the data of the
# drop before is still awaited, a drag is refused. Succeeds once the drop
# was taken as a copy.
drop_taken() {
  local outcome
  for _ in $(seq 50); do
    if outcome=$("$drop" "$wid" text/uri-list "$1"); then
      grep -qx "finished XdndActionCopy" <<<"$outcome"
      return
    fi
    sleep 0.1
  done
  return 1
}

# A list of no local file is taken as a list (that it names none is known
# only once its data has come) and opens nothing; any other type, and a
# move, are refused.
anything_else_dropped_opens_nothing() {
  make_files a.txt b.txt
  local before
  before=$(stats "$files/a.txt")
  start env
  local list outcome
  for list in "http://example.org/a.txt" "file://elsewhere.example$files/a.txt" "file:a.txt"; do
    drop_taken "$list"$'\r\n' || fail "not taken: $list"
  done
  outcome=$("$drop" "$wid" text/plain "$files/a.txt") && fail "text/plain was taken"
  [ "$outcome" = refused ] || fail "text/plain: $outcome"
  # A file is never moved away by a drop here.
  outcome=$("$drop" "$wid" text/uri-list "file://$files/a.txt"$'\r\n' move) && fail "a move was taken"
  [ "$outcome" = refused ] || fail "move: $outcome"
  # The first dialog to open is the one for this drop: none before opened one.
  drop_taken "file://$files/b.txt"$'\r\n' || fail "the local file was not taken"
  cancel_in_dialog b.txt
  key "$wid" F3
  expect_exit 0
  [ "$(stats "$files/a.txt")" = "$before" ] || fail "a.txt changed"
}

# A source slow to hand its data over holds nothing up: the data is asked
# for only once dropped, the calendar goes on while it is awaited, and the
# file is stamped once it has come.
a_slow_drag_source_holds_nothing_up() {
  make_files a.txt
  start env
  local next
  next=$(date -d "$(date +%Y-%m-15) + 1 month" '+%B %Y')
  mkfifo "$work/release"
  "$drop" "$wid" text/uri-list "file://$files/a.txt"$'\r\n' copy withhold \
    <"$work/release" >"$work/drop.txt" 2>&1 &
  local source=$!
  pids+=("$source")
  exec 8>"$work/release"
  for _ in $(seq 100); do
    grep -q '^asked' "$work/drop.txt" && break
    sleep 0.1
  done
  grep -qx 'asked after the drop' "$work/drop.txt" ||
    fail "the data was not asked for once dropped: $(cat "$work/drop.txt")"
  key "$wid" ctrl+n
  screen_shows "     $next"
  exec 8>&-
  wait "$source" || fail "the drop ended: $(cat "$work/drop.txt")"
  grep -qx "finished XdndActionCopy" "$work/drop.txt" || fail "the drop ended $(cat "$work/drop.txt")"
  stamp_in_dialog a.txt
  key "$wid" F3
  expect_exit 0
  [ "$(stat -c %y "$files/a.txt")" = "2021-06-07 08:09:00.000000000 +0000" ] ||
    fail "a.txt last written $(stat -c %y "$files/a.txt")"
}

# A source that hands its data over only once the calendar has given up on
# it (after 10 s) gives nothing to the drop awaited next: the first dialog
# is that drop's.
a_late_answer_is_not_taken_for_the_next_drop() {
  make_files a.txt b.txt
  local before
  before=$(stats "$files/a.txt")
  start env
  mkfifo "$work/release-a"
  "$drop" "$wid" text/uri-list "file://$files/a.txt"$'\r\n' copy withhold \
    <"$work/release-a" >"$work/drop-a.txt" 2>&1 &
  pids+=($!)
  exec 8>"$work/release-a"
  # The next drag is refused while the first is awaited, then taken and
  # held back in turn.
  local asked=""
  for try in $(seq 150); do
    mkfifo "$work/release-b$try"
    "$drop" "$wid" text/uri-list "file://$files/b.txt"$'\r\n' copy withhold \
      <"$work/release-b$try" >"$work/drop-b.txt" 2>&1 8>&- &
    local source=$!
    pids+=("$source")
    exec 9>"$work/release-b$try"
    while kill -0 "$source" 2>/dev/null && ! grep -q '^asked' "$work/drop-b.txt"; do sleep 0.05; done
    if grep -qx 'asked after the drop' "$work/drop-b.txt"; then
      asked=yes
      break
    fi
    exec 9>&-
    sleep 0.1
  done
  [ -n "$asked" ] || fail "the second drop was never taken: $(cat "$work/drop-b.txt")"
  # The first source answers now, late; once the server has its answer, the
  # second answers.
  exec 8>&-
  for _ in $(seq 100); do
    grep -qx answered "$work/drop-a.txt" && break
    sleep 0.05
  done
  grep -qx answered "$work/drop-a.txt" || fail "the first source: $(cat "$work/drop-a.txt")"
  exec 9>&-
  cancel_in_dialog b.txt
  key "$wid" F3
  expect_exit 0
  [ "$(stats "$files/a.txt")" = "$before" ] || fail "a.txt changed"
}

run "Three named files take one decision and are all stamped; no calendar opens" \
  three_named_files_take_one_decision_and_are_all_stamped
run "One at a time, each has its dialog and a cancel leaves it as it was" \
  one_at_a_time_each_has_its_dialog_and_a_cancel_leaves_it_as_it_was
run "Started with a file, the dialog shows the program's icon" the_dialog_shows_the_programs_icon
run "A missing file is told; the next is still stamped" \
  a_missing_file_is_told_and_the_next_is_still_stamped
run "A name through a link is the file the kernel means" a_name_through_a_link_is_the_file_the_kernel_means
run "Under a window manager each dialog gets the keyboard and lies on the screen" \
  under_a_window_manager_each_dialog_gets_the_keyboard_and_lies_on_the_screen
run "Dropped files take one decision, and only they are stamped" \
  dropped_files_take_one_decision_and_only_they_are_stamped
run "A dropped name that is no UTF-8 is stamped" a_dropped_name_that_is_no_utf8_is_stamped
run "Anything else dropped opens nothing" anything_else_dropped_opens_nothing
run "A slow drag source holds nothing up" a_slow_drag_source_holds_nothing_up
run "A late answer is not taken for the next drop" a_late_answer_is_not_taken_for_the_next_drop

finish
