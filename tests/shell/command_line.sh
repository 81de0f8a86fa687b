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
through=() # a command the binary is started through (prlimit)
# case <name> <exit code> <first line of stdout> <stderr, every line> -- [VAR=value...] -- args...
# An empty expectation means nothing at all on that stream.
case_() {
  local name=$1 code=$2 out=$3 err=$4
  shift 5
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  local got=0
  env -i PATH="$PATH" HOME="$work" LC_ALL=C.UTF-8 "${vars[@]}" "${through[@]}" "$bin" "$@" \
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

# A display that takes the connection and never answers (an X server over
# TCP on a port of the run's own).
python3 -c '
import socket
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(8)
print(server.getsockname()[1], flush=True)
held = []
while True:
    held.append(server.accept()[0])
' >"$work/port" &
listener=$!
trap 'kill "$listener" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
silent="127.0.0.1:$(($(cat "$work/port") - 6000))"
case_ "an X display that accepts and never answers" 1 "" \
  "$needs could not connect to the X11 display \"$silent\", which gave no answer within 5 seconds" \
  -- DISPLAY="$silent" --
kill "$listener"
case_ "an unknown display platform" 1 "" \
  "$needs Qt could not start the display platform \"nosuch\"" -- QT_QPA_PLATFORM=nosuch --

# Too few descriptors or too little address space: what is lacking, said
# before anything else is tried; a soft limit the hard one lets rise is
# raised. (The sanitizers' build cannot start in little address space.)
few='dayloom: needs 16 free file descriptors, more than the limit (ulimit -n) leaves'
# limited <prlimit's option> case_'s arguments...
limited() {
  through=(prlimit "$1")
  shift
  case_ "$@"
  through=()
}
for n in 8 11; do limited --nofile="$n" "ulimit -n $n" 1 "" "$few" -- DISPLAY=:999 --; done
limited --nofile=8:4096 "a soft descriptor limit is raised" 1 "" \
  "$needs neither DISPLAY nor WAYLAND_DISPLAY is set" -- --
if ! ldd "$bin" | grep -q libasan; then
  limited --as=102400000 "ulimit -v 100000" 1 "" \
    "dayloom: needs 256 MiB of address space; the limit (ulimit -v) allows 97 MiB" -- --
  limited --as=102400000:unlimited "a soft address space limit is raised" 1 "" \
    "$needs neither DISPLAY nor WAYLAND_DISPLAY is set" -- --
fi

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
