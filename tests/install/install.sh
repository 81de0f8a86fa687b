#!/usr/bin/env bash
# `cmake --install` of a build tree into a prefix of its own, and all of it
# checked there; then the README's uninstall, which leaves every prefix as
# it was before the install.
#   install.sh <build dir>   (CMAKE, DAYLOOM_APP_ID and ICON_CHECK in the environment)
set -euo pipefail
source "$(dirname "$0")/checks.sh"
build=${1:?build dir}
app_id=${DAYLOOM_APP_ID:?} icon_check=${ICON_CHECK:?}
cmake=${CMAKE:-cmake}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

install_into() { "$cmake" --install "$build" --prefix "$1" >/dev/null; }
uninstall() { "$cmake" -P "$build/uninstall.cmake" >/dev/null; }
# Every directory and file below a directory, with its mode.
tree() { (cd "$1" && find . -printf '%y %m %p\n' | sort); }

# Debian's desktop-file-utils trigger, which any package with desktop entries
# sets off (Dayloom's own .deb among them), writes the MIME cache of every
# applications directory, a prefix's made by the install too.
update_mime_cache() { update-desktop-database -q "$1/share/applications"; }

prefix="$work/fresh"
mkdir -p "$prefix"
install_into "$prefix"
# For a prefix its user owns, Dolphin runs the service menu only when it is
# executable.
check_prefix "$prefix" 755
update_mime_cache "$prefix"
uninstall
[ -z "$(ls -A "$prefix")" ] || fail "the uninstall left: $(cd "$prefix" && find . -mindepth 1)"

# A prefix that others use too, as /usr/local is: directories that were there
# stay, empty or not, and so does what others put there. Installed into
# twice, and staged for a package in between (cpack's DESTDIR install from
# the same build), it is still taken back whole; a MIME cache that was there
# stays.
prefix="$work/shared"
mkdir -p "$prefix/bin" "$prefix/share/man" "$prefix/share/applications"
echo '#!/bin/sh' >"$prefix/bin/other-tool"
printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Other' 'Exec=other' \
  >"$prefix/share/applications/other.desktop"
update_mime_cache "$prefix"
before=$(tree "$prefix")
install_into "$prefix"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >/dev/null
install_into "$prefix"
update_mime_cache "$prefix"
uninstall
diff <(echo "$before") <(tree "$prefix") >&2 ||
  fail "the uninstall did not leave $prefix as it was (< before, > after)"

# A prefix that did not exist goes, with the parents the install made.
prefix="$work/new/opt/dayloom"
install_into "$prefix"
uninstall
[ ! -e "$work/new" ] || fail "the uninstall left: $(cd "$work/new" && find .)"
echo "install: everything in place under a prefix of its own, and the uninstall leaves no trace"
