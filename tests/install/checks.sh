# What an installed Dayloom holds, checked under one prefix (/usr/local,
# a package's /usr, ...). Sourced by install.sh and package.sh, which set
# $app_id and $icon_check.

sizes=(16 22 24 32 48 64 128 256)
screenshots=(calendar.png config-dialog.png change-file-date.png)
here_checks=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

# The files under the prefix, exactly.
expected_files() {
  echo bin/dayloom
  echo "share/applications/$app_id.desktop"
  echo "share/applications/$app_id.Datestamp.desktop"
  echo share/doc/dayloom/changelog.Debian.gz
  echo share/doc/dayloom/copyright
  for size in "${sizes[@]}"; do echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done
  echo "share/kio/servicemenus/$app_id.Datestamp.desktop"
  echo share/lintian/overrides/dayloom
  echo share/man/man1/dayloom.1.gz
  echo "share/metainfo/$app_id.metainfo.xml"
}

# A desktop entry passes desktop-file-validate: its hints are advice,
# errors and warnings fail.
validate_entry() {
  local out
  out=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $out"
  if grep -E 'error:|warning:' <<<"$out"; then fail "desktop-file-validate complains of $1"; fi
}

# The entry of the Datestamp File tool is never a type's default: xdg-mime
# (as a desktop without its own lookup asks) names it for no type, alone or
# beside an application that handles the types, whichever comes first.
never_the_default() {
  local prefix=$1 env
  env=$(mktemp -d)
  mkdir -p "$env/home" "$env/ours/applications" "$env/theirs/applications"
  cp "$prefix"/share/applications/*.desktop "$env/ours/applications/"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Viewer' 'Exec=viewer %F' \
    'MimeType=text/plain;application/octet-stream;' >"$env/theirs/applications/viewer.desktop"
  # As Debian's trigger does when a package brings desktop entries.
  update-desktop-database "$env/ours/applications" "$env/theirs/applications"
  local dirs type named
  for dirs in "$env/ours" "$env/ours:$env/theirs" "$env/theirs:$env/ours"; do
    for type in text/plain application/octet-stream; do
      named=$(env -i PATH="$PATH" HOME="$env/home" XDG_DATA_DIRS="$dirs" \
        XDG_CONFIG_DIRS="$env/none" xdg-mime query default "$type")
      case $dirs in
        "$env/ours") [ -z "$named" ] || fail "with $dirs, $named is the default for $type" ;;
        *) [ "$named" = viewer.desktop ] || fail "with $dirs, the default for $type is $named" ;;
      esac
    done
  done
  rm -rf "$env"
}

# Dolphin's service menu: the keys KIO reads, as it parses them.
check_service_menu() {
  local menu=$1
  python3 - "$menu" "$app_id" <<'EOF' || fail "the service menu $menu is not as KIO wants it"
import configparser, sys
menu = configparser.ConfigParser(interpolation=None, strict=True)
menu.optionxform = str
menu.read(sys.argv[1], encoding="utf-8")
entry, action = menu["Desktop Entry"], menu["Desktop Action datestamp"]
types = entry["MimeType"].rstrip(";").split(";")
checks = {
    "Type=Service": entry["Type"] == "Service",
    "every file, no folder": {"application/octet-stream", "all/allfiles"} <= set(types)
    and not any(t.startswith("inode/") or t == "all/all" for t in types),
    "the action listed": entry["Actions"].rstrip(";").split(";") == ["datestamp"],
    "its name": action["Name"] == "Datestamp File\u2026",
    "the files selected": action["Exec"] == "dayloom %F",
    "the icon": action["Icon"] == sys.argv[2],
}
for what, ok in checks.items():
    if not ok:
        print("service menu lacks:", what, file=sys.stderr)
sys.exit(0 if all(checks.values()) else 1)
EOF
}

# The manual page renders without a warning, with the sections it must have.
check_manual() {
  local page=$1 out
  out=$(zcat "$page" | groff -man -ww -z 2>&1) || fail "groff fails on the manual page: $out"
  [ -z "$out" ] || fail "groff warns of the manual page: $out"
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null) ||
    fail "man -l fails: $out"
  [ -z "$out" ] || fail "man -l warns: $out"
  diff <(printf '%s\n' NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO") \
    <(zcat "$page" | sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p') >&2 ||
    fail "the manual page's sections differ (< wanted, > found)"
}

check_prefix() {
  local prefix=$1 menu_mode=$2
  local desktop="$prefix/share/applications/$app_id.desktop"
  local tool="$prefix/share/applications/$app_id.Datestamp.desktop"
  local menu="$prefix/share/kio/servicemenus/$app_id.Datestamp.desktop"
  local metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

  diff <(expected_files | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) >&2 ||
    fail "the files under $prefix differ from the expected (< expected, > found)"
  [ -x "$prefix/bin/dayloom" ] || fail "bin/dayloom is not executable"

  validate_entry "$desktop"
  validate_entry "$tool"
  appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli rejects $metainfo"
  # The tree as a whole: the metainfo finds the desktop entry it launches.
  appstreamcli validate-tree --no-net "$prefix" >&2 || fail "appstreamcli rejects the tree"

  # The entry starts the installed binary and shows the installed icon.
  grep -qx 'Exec=dayloom' "$desktop" || fail "the desktop entry does not run dayloom"
  grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not show icon $app_id"
  # The tool's entry: the files given, out of the application menu.
  local key
  for key in 'Name=Datestamp File' 'Exec=dayloom %F' 'NoDisplay=true' "Icon=$app_id"; do
    grep -qx "$key" "$tool" || fail "the Datestamp File entry lacks $key"
  done
  never_the_default "$prefix"

  check_service_menu "$menu"
  [ "$(stat -c %a "$menu")" = "$menu_mode" ] ||
    fail "the service menu's mode is $(stat -c %a "$menu"), not $menu_mode"

  check_manual "$prefix/share/man/man1/dayloom.1.gz"

  # The copyright in Debian's machine-readable form, with LICENSE's terms.
  local copyright="$prefix/share/doc/dayloom/copyright"
  head -n 1 "$copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
  diff <(sed -n '/^Permission/,$p' "$here_checks/../../LICENSE") \
    <(tac "$copyright" | sed '/^License: Expat$/q' | tac | tail -n +2 | sed 's/^ //;s/^\.$//') >&2 ||
    fail "the copyright file's terms differ from LICENSE"

  # The screenshots are the project's own, under one address.
  local home
  home=$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' "$metainfo")
  diff <(printf '%s\n' "${screenshots[@]/#/$home/raw/main/docs/screenshots/}") \
    <(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$metainfo") >&2 ||
    fail "the screenshots are not ${screenshots[*]} under $home"

  "$icon_check" "$prefix/share/icons/hicolor" "$app_id" || fail "the icons differ from icon 1"
}
