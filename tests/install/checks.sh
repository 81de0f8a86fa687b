# What an installed Dayloom holds, checked under one prefix (/usr/local,
# a package's /usr, ...). Sourced by install.sh and package.sh, which set
# $app_id and $icon_check.

sizes=(16 22 24 32 48 64 128 256)
screenshots=(calendar.png config-dialog.png change-file-date.png)

fail() { echo "FAIL: $*" >&2; exit 1; }

# The files under the prefix, exactly.
expected_files() {
  echo bin/dayloom
  echo "share/applications/$app_id.desktop"
  echo share/doc/dayloom/copyright
  for size in "${sizes[@]}"; do echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done
  echo "share/metainfo/$app_id.metainfo.xml"
}

check_prefix() {
  local prefix=$1
  local desktop="$prefix/share/applications/$app_id.desktop"
  local metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

  diff <(expected_files | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) >&2 ||
    fail "the files under $prefix differ from the expected (< expected, > found)"
  [ -x "$prefix/bin/dayloom" ] || fail "bin/dayloom is not executable"

  # The validators' hints are advice; errors and warnings fail.
  local out
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  if grep -E 'error:|warning:' <<<"$out"; then fail "desktop-file-validate complains"; fi
  appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli rejects $metainfo"
  # The tree as a whole: the metainfo finds the desktop entry it launches.
  appstreamcli validate-tree --no-net "$prefix" >&2 || fail "appstreamcli rejects the tree"

  # The entry starts the installed binary and shows the installed icon.
  grep -qx 'Exec=dayloom' "$desktop" || fail "the desktop entry does not run dayloom"
  grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not show icon $app_id"

  # The screenshots are the project's own, under one address.
  local home
  home=$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' "$metainfo")
  diff <(printf '%s\n' "${screenshots[@]/#/$home/raw/main/docs/screenshots/}") \
    <(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$metainfo") >&2 ||
    fail "the screenshots are not ${screenshots[*]} under $home"

  "$icon_check" "$prefix/share/icons/hicolor" "$app_id" || fail "the icons differ from icon 1"
}
