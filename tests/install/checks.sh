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
  echo share/doc/dayloom/changelog.Debian.gz
  echo share/doc/dayloom/copyright
  for size in "${sizes[@]}"; do echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done
  echo "share/file-manager/actions/$app_id.Datestamp.desktop"
  echo "share/kio/servicemenus/$app_id.Datestamp.desktop"
  echo share/lintian/overrides/dayloom
  echo share/man/man1/dayloom.1.gz
  echo "share/metainfo/$app_id.metainfo.xml"
  echo "share/nemo/actions/$app_id.Datestamp.nemo_action"
  echo "share/Thunar/sendto/$app_id.Datestamp.desktop"
}

# A desktop entry passes desktop-file-validate: its hints are advice,
# errors and warnings fail.
validate_entry() {
  local out
  out=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $out"
  if grep -E 'error:|warning:' <<<"$out"; then fail "desktop-file-validate complains of $1"; fi
}

# Opening a file never runs Datestamp File, whatever a file manager does
# with its "Open With" lists. Thunar offers every application entry there,
# and one use of an entry writes an added association for the type, as
# below; GIO then makes it the type's opener and adds the file to its
# command. So no entry of ours takes files: the calendar's takes none even
# when one is added, and the Datestamp File tool has no application entry
# (an association naming the one it had finds none). xdg-mime, as a desktop
# without its own lookup asks, names none of ours either.
never_what_opening_runs() {
  local prefix=$1 env
  env=$(mktemp -d)
  mkdir -p "$env/home/.config" "$env/ours/applications" "$env/theirs/applications" "$env/bin"
  cp "$prefix"/share/applications/*.desktop "$env/ours/applications/"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Viewer' 'Exec=viewer %F' \
    'MimeType=text/plain;application/octet-stream;' >"$env/theirs/applications/viewer.desktop"
  # What runs is recorded, not run.
  local name
  for name in dayloom viewer; do
    printf '#!/bin/sh\necho %s "$@" >>"%s"\n' "$name" "$env/ran" >"$env/bin/$name"
    chmod +x "$env/bin/$name"
  done
  : >"$env/notes.txt"
  # As Debian's trigger does when a package brings desktop entries.
  update-desktop-database "$env/ours/applications" "$env/theirs/applications"
  local entry type default
  for entry in "$app_id.Datestamp.desktop" "$env"/ours/applications/*.desktop; do
    entry=$(basename "$entry")
    for type in text/plain application/octet-stream; do
      printf '%s\n' '[Added Associations]' "$type=$entry;" >"$env/home/.config/mimeapps.list"
      run_there() {
        env -i PATH="$env/bin:$PATH" HOME="$env/home" XDG_DATA_DIRS="$env/ours:$env/theirs" \
          XDG_CONFIG_DIRS="$env/none" "$@"
      }
      default=$(run_there xdg-mime query default "$type")
      [ "$default" = viewer.desktop ] || fail "with $entry added for $type, xdg-mime names $default"
      default=$(run_there gio mime "$type" | sed -n "1s/.*: //p")
      case $default in
        viewer.desktop) ;;
        "$app_id.desktop") ;;  # the calendar's entry, taking no file
        *) fail "with $entry added for $type, gio names $default" ;;
      esac
    done
    rm -f "$env/ran"
    printf '%s\n' '[Added Associations]' "text/plain=$entry;" >"$env/home/.config/mimeapps.list"
    run_there gio open "$env/notes.txt"
    for _ in $(seq 50); do [ -s "$env/ran" ] && break; sleep 0.1; done
    grep -qx -e "viewer $env/notes.txt" -e "dayloom --calendar $env/notes.txt" "$env/ran" ||
      fail "with $entry added for text/plain, opening a file ran: $(cat "$env/ran" 2>/dev/null)"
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

# The keys that a file manager reads of its entry, as it parses them: each
# "group|key|value" given holds.
check_keys() {
  local file=$1
  shift
  python3 - "$file" "$@" <<'EOF' || fail "$file is not as its file manager wants it"
import configparser, sys
entry = configparser.ConfigParser(interpolation=None, strict=True)
entry.optionxform = str
entry.read(sys.argv[1], encoding="utf-8")
bad = [want for want in sys.argv[2:]
       if entry.get(*want.split("|")[:2], fallback=None) != want.split("|", 2)[2]]
for want in bad:
    print(sys.argv[1], "lacks", want, file=sys.stderr)
sys.exit(1 if bad else 0)
EOF
}

# Each file manager's context-menu entry: Datestamp File... for the files
# selected, never for folders alone, with the program's icon.
check_file_manager_entries() {
  local prefix=$1 name="Datestamp File…"
  local nemo="$prefix/share/nemo/actions/$app_id.Datestamp.nemo_action"
  local sendto="$prefix/share/Thunar/sendto/$app_id.Datestamp.desktop"
  local action="$prefix/share/file-manager/actions/$app_id.Datestamp.desktop"
  check_keys "$nemo" "Nemo Action|Name|$name" "Nemo Action|Exec|dayloom %F" \
    "Nemo Action|Selection|notnone" "Nemo Action|Extensions|nodirs;" \
    "Nemo Action|Icon-Name|$app_id" "Nemo Action|Dependencies|dayloom;"
  validate_entry "$sendto"
  check_keys "$sendto" "Desktop Entry|Type|Application" "Desktop Entry|Name|$name" \
    "Desktop Entry|Exec|dayloom %F" "Desktop Entry|Icon|$app_id"
  check_keys "$action" "Desktop Entry|Type|Action" "Desktop Entry|Name|$name" \
    "Desktop Entry|Icon|$app_id" "Desktop Entry|Profiles|files;" \
    "X-Action-Profile files|MimeTypes|all/allfiles;" "X-Action-Profile files|SelectionCount|>0" \
    "X-Action-Profile files|Exec|dayloom %F"
}

check_prefix() {
  local prefix=$1 menu_mode=$2
  local desktop="$prefix/share/applications/$app_id.desktop"
  local menu="$prefix/share/kio/servicemenus/$app_id.Datestamp.desktop"
  local metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

  diff <(expected_files | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) >&2 ||
    fail "the files under $prefix differ from the expected (< expected, > found)"
  [ -x "$prefix/bin/dayloom" ] || fail "bin/dayloom is not executable"

  validate_entry "$desktop"
  appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli rejects $metainfo"
  # The tree as a whole: the metainfo finds the desktop entry it launches.
  appstreamcli validate-tree --no-net "$prefix" >&2 || fail "appstreamcli rejects the tree"

  # The entry starts the installed binary's calendar and shows the installed
  # icon.
  grep -qx 'Exec=dayloom --calendar' "$desktop" || fail "the desktop entry does not run the calendar"
  grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not show icon $app_id"
  never_what_opening_runs "$prefix"
  check_file_manager_entries "$prefix"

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
