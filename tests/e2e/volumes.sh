#!/usr/bin/env bash
# Datestamp File, end to end, on drives mounted under /media as removable
# ones are (the tests' own FUSE file system): a name of 400 bytes listed and
# stamped, the drive then unmounted while Dayloom runs on, a stamp that the
# volume ignores reported as a failure, and a volume that stops answering
# while a status read or a search waits on it.
#
# The mounts are made in a mount namespace of the test's own, over a tmpfs
# of its own on /media: nothing else on the machine sees them.
if [ -z "${DAYLOOM_E2E_MOUNTS:-}" ]; then
  [ "$(id -u)" -eq 0 ] || { echo "skipped: making volumes needs root"; exit 77; }
  if ! said=$(unshare -m --propagation private true 2>&1); then
    echo "skipped: no mount namespace of the test's own (/ is not a mount point in a chroot): $said"
    exit 77
  fi
  DAYLOOM_E2E_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
volume_fs=${DAYLOOM_VOLUME_FS:?path of the tests FUSE file system}

mount -t tmpfs dayloom-media /media || fail "no tmpfs over /media"
chooser="Choose File to Datestamp"

# Mounts the tests' FUSE file system as /media/NAME, with its options, once
# the mount table has it. Its daemon ends with the case.
mount_volume() {
  local name=$1
  shift
  mkdir -p "/media/$name"
  "$volume_fs" "$@" "/media/$name" -f -s -o default_permissions,fsname=dayloom \
    >"$work/$name.log" 2>&1 &
  volume_pid=$!
  pids+=("$volume_pid")
  for _ in $(seq 100); do
    mountpoint -q "/media/$name" && return 0
    sleep 0.1
  done
  cat "$work/$name.log" >&2
  fail "/media/$name did not mount"
}

# Presses Return on the box titled with that text, once it shows that line.
close_box() {
  window_shows "$1 | label | $2"
  local box
  box=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  [ -n "$box" ] || fail "no box titled $1"
  key "$box" Return
  for _ in $(seq 50); do
    # The next box may have the same title: it is this window that goes.
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qx "$box" || return 0
    sleep 0.1
  done
  fail "the box titled $1 did not close"
}

# Ctrl+D, and Enter on the first file whose name starts with "i".
take_i_file() {
  key "$wid" ctrl+d
  find_window "$chooser"
  focus_is "$chooser | list | *"
  key "$dlg" Tab Tab i Return
}

# In Change File Date, a minute further on, and OK.
stamp_a_minute_on() {
  find_window "Change File Date"
  focus_is "Change File Date | list | *"
  key "$dlg" Down alt+o
}

a_long_name_is_stamped_and_the_drive_ejected_while_dayloom_runs() {
  mount_volume stick
  local name="Long-"
  for _ in $(seq 200); do name+="é"; done
  local file="/media/stick/$name"
  printf 'a photo' >"$file"
  touch -m -d '1990-12-21 14:05:36' "$file"
  cd "$work"
  start env
  key "$wid" ctrl+d
  find_window "$chooser"
  focus_is "$chooser | list | *"
  # To the drive "stick" by its first letter, and into it.
  key "$dlg" s Return
  window_shows "$chooser | list item | $name | "
  key "$dlg" Tab Tab l Return
  find_window "Change File Date"
  window_shows "Change File Date | label | File:  $file | "
  focus_is "Change File Date | list | *"
  key "$dlg" alt+o
  close_box "$file" "Date and time changed to"
  [ "$(stat -c %y "$file")" = "1990-12-21 14:05:00.000000000 +0000" ] ||
    fail "last written $(stat -c %y "$file")"

  # Ejected as a user does it, not lazily: nothing of Dayloom holds it.
  umount /media/stick || fail "the drive is held busy"
  key "$wid" ctrl+d
  find_window "$chooser"
  window_shows "$chooser | list item | / | /"
  grep -q "| list item | stick |" "$work/windows.txt" && fail "the ejected drive is listed"
  focus_is "$chooser | list | *"
  key "$dlg" Escape
  key "$wid" F3
  expect_exit_0
}

a_stamp_the_volume_ignores_is_a_failure() {
  mount_volume camera --times=ignore
  local file=/media/camera/IMG_0001.JPG
  printf 'a photo' >"$file"
  local written
  written=$(stat -c %y "$file")
  cd /media/camera
  start env
  take_i_file
  stamp_a_minute_on
  close_box "$file" "Error 29 updating file information"
  close_box "$file" "Error updating file information"
  key "$wid" F3
  expect_exit_0
  [ "$(stat -c %y "$file")" = "$written" ] || fail "last written $(stat -c %y "$file")"
}

# Waits until the volume mounted with --stall has stopped at its request.
stalled() {
  for _ in $(seq 100); do
    grep -q '^stalled' "$work/$1.log" && return 0
    sleep 0.1
  done
  fail "/media/$1 did not stall"
}

# While the program waits on the volume, its clock line goes on, and once
# the wait is long enough to notice, a box names the volume; sets $box.
waits_alive() {
  reader_finds clock_moves.py "" "$work/clock.txt" "the clock stood still while a call waited"
  find_window "/media/$1"
  box=$dlg
  window_shows "/media/$1 | label | /media/$1 does not answer."
}

a_status_read_that_waits_can_be_given_up_and_the_file_is_stamped_once_it_answers() {
  mount_volume camera --stall=open:/IMG_0002.JPG
  # Made under another name, so that the volume stops at Dayloom's open alone.
  local file=/media/camera/IMG_0002.JPG
  printf 'a photo' >/media/camera/made
  touch -m -d '1990-12-21 14:05:36' /media/camera/made
  mv /media/camera/made "$file"
  cd /media/camera
  # The stamp is read back: the faked clock must leave the file's stamps alone.
  start "${faked_clock[@]}" NO_FAKE_STAT=1
  # Nothing of the test's own may wait on the volume: its directory neither.
  cd "$work"
  take_i_file
  stalled camera
  waits_alive camera
  # A key meant for the calendar behind never reaches it, not even later.
  key "$wid" ctrl+n
  key "$box" Escape
  close_box "$file" "Unable to access the file"
  screen_shows "     January 2025"
  kill -USR1 "$volume_pid"
  [ "$(stat -c %y "$file")" = "1990-12-21 14:05:36.000000000 +0000" ] ||
    fail "written while it was given up: $(stat -c %y "$file")"
  take_i_file
  stamp_a_minute_on
  close_box "$file" "Date and time changed to"
  key "$wid" F3
  expect_exit_0
  [ "$(stat -c %y "$file")" != "1990-12-21 14:05:36.000000000 +0000" ] || fail "not stamped"
}

a_search_that_waits_can_be_given_up_the_chooser_stays_and_dayloom_can_end() {
  mount_volume stick --stall=readdir:/photos
  mkdir /media/stick/photos
  printf 'a photo' >/media/stick/photos/IMG_0003.JPG
  cd /media/stick
  start env
  cd "$work"
  key "$wid" ctrl+d
  find_window "$chooser"
  local chooser_window=$dlg
  focus_is "$chooser | list | *"
  key "$dlg" Tab p Return
  stalled stick
  waits_alive stick
  # Escape meant for the chooser never reaches it; on the box it gives up,
  # and the chooser lists nothing of the directory.
  key "$chooser_window" Escape
  key "$box" Escape
  focus_is "$chooser | list | *"
  window_shows "$chooser | list | Files | "
  grep -q "| list item | IMG_0003.JPG |" "$work/windows.txt" && fail "a search given up listed files"
  # Ended while the call is still out, the program's windows go at once;
  # the process itself goes once the volume answers (the kernel waits out
  # a request its daemon has taken).
  key "$chooser_window" Escape
  key "$wid" F3
  for _ in $(seq 50); do
    [ -z "$(xdotool search --all --pid "$pid" --onlyvisible --name . 2>/dev/null)" ] && break
    sleep 0.1
  done
  [ -z "$(xdotool search --all --pid "$pid" --onlyvisible --name . 2>/dev/null)" ] ||
    fail "a window stayed after F3"
  kill -USR1 "$volume_pid"
  expect_exit_0
}

run "A long name is stamped and the drive ejected while Dayloom runs" \
  a_long_name_is_stamped_and_the_drive_ejected_while_dayloom_runs
run "A stamp the volume ignores is a failure" a_stamp_the_volume_ignores_is_a_failure
run "A status read that waits can be given up, and the file is stamped once it answers" \
  a_status_read_that_waits_can_be_given_up_and_the_file_is_stamped_once_it_answers
run "A search that waits can be given up, the chooser stays, and Dayloom can end" \
  a_search_that_waits_can_be_given_up_the_chooser_stays_and_dayloom_can_end

finish
