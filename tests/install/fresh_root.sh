#!/usr/bin/env bash
# A newcomer's first start, on a fresh Debian 12 (debootstrap's smallest
# root) from a root shell: ./run.sh installs the run list of scripts/deps.sh
# and nothing else, builds, and shows the calendar on the display there is,
# saying nothing on the way but what it installs and builds; where there is
# no display it says so in one line and exits 1.
#   fresh_root.sh   (as root; reaches Debian's archive: DAYLOOM_DEBIAN_MIRROR
#                    and DAYLOOM_DEBIAN_SECURITY where not deb.debian.org's)
# Exits 77, saying why, where it cannot make the root.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mirror=${DAYLOOM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# The root's mounts are made in a mount namespace of the script's own, and
# go with it.
if [ -z "${DAYLOOM_FRESH_ROOT_NS:-}" ]; then
  [ "$(id -u)" -eq 0 ] || skip "a fresh Debian root needs root"
  said=$(unshare -m --propagation private true 2>&1) ||
    skip "no mount namespace of its own (/ is not a mount point in a chroot): $said"
  DAYLOOM_FRESH_ROOT_NS=1 exec unshare -m --propagation private bash "$0" "$@"
fi

work=$(mktemp -d)
root="$work/root"
pid="" xvfb=""
cleanup() {
  [ -z "$pid" ] || kill -- "-$pid" 2>/dev/null || true
  kill $xvfb 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  skip "no fresh Debian root from $mirror: $(tail -n 1 "$work/debootstrap.log")"
printf 'deb %s main\n' "$mirror bookworm" "$mirror bookworm-updates" \
  "${DAYLOOM_DEBIAN_SECURITY:-http://deb.debian.org/debian-security} bookworm-security" \
  >"$root/etc/apt/sources.list"
installed() { chroot "$root" dpkg-query -W -f '${Package}\n' | sort; }
asked_for() { chroot "$root" apt-mark showmanual | sort; }
base=$(installed)
base_asked=$(asked_for)
mkdir -p "$root/root/dayloom"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$root/root/dayloom" -xf -
mount -t proc proc "$root/proc"

# The display (the root reaches its abstract socket), and a shell with
# nothing set but what a login gives root.
source "$source_dir/scripts/xvfb.sh"
start_xvfb || fail "no X display"
shell=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb)

# In a process group of its own, so that what it started goes with it.
setsid chroot "$root" "${shell[@]}" DISPLAY="$DISPLAY" /root/dayloom/run.sh >"$work/run.log" 2>&1 &
pid=$!
# Installing and building take a minute or two here, ten times that at worst.
wid="" until=$((SECONDS + 1200))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$until" ]; do
  wid=$(xdotool search --onlyvisible --name '^Dayloom$' 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { cat "$work/run.log" >&2; fail "./run.sh showed no window"; }
xdotool windowfocus --sync "$wid" key F3
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || { cat "$work/run.log" >&2; fail "./run.sh ended with $code"; }
# What it installs, then the build's progress: nothing else.
besides_build() { grep -Ev '^\[[0-9]+/[0-9]+\] |^ninja: no work to do\.$' || true; }
said=$(grep -v '^Installing from Debian, with what they depend on: ' "$work/run.log" | besides_build)
[ -z "$said" ] || fail "./run.sh said more than what it installs and builds:
$said"
# It asked apt for the run list alone: the rest came as what that depends on.
source "$source_dir/scripts/deps.sh"
diff <(printf '%s\n' "${dayloom_run_packages[@]}" | sort | comm -23 - <(echo "$base")) \
  <(comm -13 <(echo "$base_asked") <(asked_for)) >&2 ||
  fail "./run.sh asked apt for other packages than the run list (< the run list, > asked for)"
packages=$(comm -13 <(echo "$base") <(installed) | wc -l)

# Again, where there is no display.
code=0
said=$(chroot "$root" "${shell[@]}" /root/dayloom/run.sh 2>&1) || code=$?
[ "$code" -eq 1 ] || fail "./run.sh without a display ended with $code"
[ "$(besides_build <<<"$said")" = \
  "dayloom: needs an X11 or Wayland display; neither DISPLAY nor WAYLAND_DISPLAY is set" ] ||
  fail "./run.sh without a display said: $said"
echo "fresh root: ./run.sh installed $packages packages, built Dayloom and showed it, and said nothing more"
