#!/usr/bin/env bash
# The Debian package of a build tree (`cpack -G DEB`): it holds the files
# that `cmake --install` puts in place, under /usr and nowhere else; its
# Depends are worked out from the binary; lintian finds nothing to say of
# it; and the binary it carries runs.
#   package.sh <build dir>   (CPACK, DAYLOOM_APP_ID and ICON_CHECK in the environment)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
build=${1:?build dir}
app_id=${DAYLOOM_APP_ID:?} icon_check=${ICON_CHECK:?}
work=$(mktemp -d)
pid="" xvfb=""
trap 'kill $pid $xvfb 2>/dev/null; rm -rf "$work"' EXIT

"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = dayloom ] || fail "the package is not named dayloom"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "the package is not for $(dpkg --print-architecture)"
# Each library the binary links comes with the version dpkg-shlibdeps found.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -Eq "(^|, )${lib//+/\\+} \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $lib (>= ...): $depends"
done

# Debian's checker, its informational tags included, fails on any tag; but
# that a build without the optimiser (the tests' debug builds) cannot
# fortify libc calls.
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
tags=$(lintian --display-info "$deb" 2>&1 | grep -E '^[EWI]: ' || true)
case $build_type in
  Release | RelWithDebInfo | MinSizeRel) ;;
  *) tags=$(grep -v ': hardening-no-fortify-functions ' <<<"$tags" || true) ;;
esac
[ -z "$tags" ] || fail "lintian on $(basename "$deb"):
$tags"

dpkg-deb -x "$deb" "$work/root"
[ "$(ls "$work/root")" = usr ] || fail "the package puts files outside /usr: $(ls "$work/root")"
# Root's own under /usr, the service menu needs no execute bit.
check_prefix "$work/root/usr" 644
# The changelog names the package's version.
zcat "$work/root/usr/share/doc/dayloom/changelog.Debian.gz" >"$work/changelog"
version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$version" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "the changelog's version $version is not the package's $(dpkg-deb -f "$deb" Version)"

# The binary it carries starts on a display of its own and ends on F3; its
# window's class is the one the desktop entry names. Started as from a root
# shell, where no session names a runtime directory, it says nothing: Qt
# takes its own, in the temporary directory, without a warning.
source "$here/../../scripts/xvfb.sh"
start_xvfb || fail "no X display"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb TMPDIR="$work/tmp"
unset XDG_RUNTIME_DIR
mkdir -p "$HOME" "$TMPDIR"
"$work/root/usr/bin/dayloom" >"$work/dayloom.log" 2>&1 &
pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Dayloom$' 2>/dev/null | head -n 1) &&
    [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { cat "$work/dayloom.log" >&2; fail "the packaged binary shows no window"; }
wm_class=$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/$app_id.desktop")
xprop -id "$wid" WM_CLASS | grep -q "\"$wm_class\"" ||
  fail "the window's class is not $wm_class: $(xprop -id "$wid" WM_CLASS)"
xdotool windowfocus --sync "$wid"
xdotool key F3
code=0
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the packaged binary did not end on F3"
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || { cat "$work/dayloom.log" >&2; fail "the packaged binary ended with $code"; }
[ ! -s "$work/dayloom.log" ] || fail "the packaged binary said: $(cat "$work/dayloom.log")"
[ "$(stat -c %a "$TMPDIR/runtime-$(id -un)")" = 700 ] ||
  fail "the packaged binary had no private runtime directory in $TMPDIR"
echo "package: $(basename "$deb") holds the install, depends on $depends, and runs"
