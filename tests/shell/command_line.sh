#!/usr/bin/env bash
# The real binary's command line, with no display anywhere: what each option
# prints where, and its exit code; and what a start with no display to reach
# says (one line) and ends with.
#   command_line.sh   (DAYLOOM_BIN and DAYLOOM_VERSION in the environment)
set -euo pipefail
bin=${DAYLOOM_BIN:?path of the dayloom binary}
version=${DAYLOOM_VERSION:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
usage='Usage: dayloom [options] [file...]'
needs='dayloom: needs an X11 or Wayland display;'

failed=0
# case <name> <exit code> <first line of stdout> <stderr, every line> -- [VAR=value...] -- args...
# An empty expectation means nothing at all on that stream.
case_() {
  local name=$1 code=$2 out=$3 err=$4
  shift 5
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  local got=0
  env -i PATH="$PATH" HOME="$work" LC_ALL=C.UTF-8 "${vars[@]}" "$bin" "$@" \
    >"$work/out" 2>"$work/err" </dev/null || got=$?
  local problems=()
  [ "$got" -eq "$code" ] || problems+=("exit code $got, not $code")
  if [ -z "$out" ]; then
    [ ! -s "$work/out" ] || problems+=("stdout is not empty")
  else
    [ "$(head -n 1 "$work/out")" = "$out" ] || problems+=("stdout does not start with: $out")
  fi
  [ "$(cat "$work/err")" = "$err" ] || problems+=("stderr is not: $err")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: ${problems[*]}"
    sed 's/^/     stdout: /' "$work/out"
    sed 's/^/     stderr: /' "$work/err"
    failed=$((failed + 1))
  fi
}

case_ "--help prints the usage" 0 "$usage" "" -- -- --help
case_ "-h is --help" 0 "$usage" "" -- -- -h
case_ "help wins over names" 0 "$usage" "" -- -- a.txt --help
case_ "--version prints the version" 0 "dayloom $version" "" -- -- --version
case_ "-v is --version" 0 "dayloom $version" "" -- -- -v
case_ "an unknown option: one line, then the usage" 1 "" \
  "dayloom: Unknown option 'stamp'.
$(env -i "$bin" --help)" -- -- --stamp a.txt
case_ "an unknown letter" 1 "" "dayloom: Unknown option 'q'.
$(env -i "$bin" --help)" -- -- -q
case_ "no display named" 1 "" "$needs neither DISPLAY nor WAYLAND_DISPLAY is set" -- --
case_ "after --, --help is a file's name" 1 "" \
  "$needs neither DISPLAY nor WAYLAND_DISPLAY is set" -- -- -- --help
case_ "an X display that does not answer" 1 "" \
  "$needs could not connect to the X11 display \":999\"" -- DISPLAY=:999 --
case_ "X chosen, none named" 1 "" \
  "$needs could not connect to the X11 display (DISPLAY is not set)" -- QT_QPA_PLATFORM=xcb --
case_ "Wayland chosen, no compositor" 1 "" \
  "$needs could not connect to the Wayland display \"wayland-test\"" \
  -- QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$work" --
case_ "Wayland chosen, no runtime directory" 1 "" \
  "$needs could not connect to the Wayland display \"wayland-0\" (XDG_RUNTIME_DIR is not set)" \
  -- QT_QPA_PLATFORM=wayland --
case_ "both named, neither answers" 1 "" \
  "$needs could not connect to the X11 display \":999\" or the Wayland display \"wayland-test\"" \
  -- DISPLAY=:999 WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$work" -- a.txt

# An answer must reach standard output: a full device, or none at all, is a
# failure, said on stderr.
#   unwritten <name> <stderr> <redirection of stdout> args...
unwritten() {
  local name=$1 err=$2 redirection=$3
  shift 3
  local got=0
  env -i PATH="$PATH" HOME="$work" LC_ALL=C.UTF-8 \
    bash -c "exec \"\$0\" \"\$@\" $redirection" "$bin" "$@" 2>"$work/err" </dev/null || got=$?
  if [ "$got" -eq 1 ] && [ "$(cat "$work/err")" = "$err" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: exit code $got"
    sed 's/^/     stderr: /' "$work/err"
    failed=$((failed + 1))
  fi
}
unwritten "--help to a full device" \
  "dayloom: cannot write to standard output: No space left on device" ">/dev/full" --help
unwritten "--version with standard output closed" \
  "dayloom: cannot write to standard output: Bad file descriptor" ">&-" --version

echo "command line: $failed failed"
[ "$failed" -eq 0 ]
