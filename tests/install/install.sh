#!/usr/bin/env bash
# `cmake --install` of a build tree into a prefix of its own, and all of it
# checked there.
#   install.sh <build dir>   (CMAKE, DAYLOOM_APP_ID and ICON_CHECK in the environment)
set -euo pipefail
source "$(dirname "$0")/checks.sh"
build=${1:?build dir}
app_id=${DAYLOOM_APP_ID:?} icon_check=${ICON_CHECK:?}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
check_prefix "$prefix"
echo "install: everything in place under a prefix of its own"
