#!/usr/bin/env bash
# Datestamp File, end to end, on drives mounted under /media as removable
# ones are (the tests' own FUSE file system): a name of 400 bytes listed and
# stamped, the drive then unmounted while Dayloom runs on, and a stamp that
# the volume ignores reported as a failure.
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
  pids+=($!)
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
  key "$wid" ctrl+d
  find_window "$chooser"
  focus_is "$chooser | list | *"
  key "$dlg" Tab Tab i Return
  find_window "Change File Date"
  focus_is "Change File Date | list | *"
  key "$dlg" Down alt+o
  close_box "$file" "Error 29 updating file information"
  close_box "$file" "Error updating file information"
  key "$wid" F3
  expect_exit_0
  [ "$(stat -c %y "$file")" = "$written" ] || fail "last written $(stat -c %y "$file")"
}

run "A long name is stamped and the drive ejected while Dayloom runs" \
  a_long_name_is_stamped_and_the_drive_ejected_while_dayloom_runs
run "A stamp the volume ignores is a failure" a_stamp_the_volume_ignores_is_a_failure

finish
