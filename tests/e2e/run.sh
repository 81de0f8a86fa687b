#!/usr/bin/env bash
# Starts the real binary on a virtual X display, finds its window, drives it
# with real key presses and checks how it ends.
set -euo pipefail
bin=${DAYLOOM_BIN:?path of the dayloom binary}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
xvfb=""
cleanup() {
  for p in "${pids[@]}" $xvfb; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORMTHEME

# Starts dayloom (with any prefix command, e.g. faketime), waits for its
# window and sets $pid and $wid.
start() {
  "$@" "$bin" >"$work/dayloom.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --pid "$pid" --name '^Dayloom$' 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window titled Dayloom"
}

# Waits for the process to end and checks its exit code.
expect_exit_0() {
  local code=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "dayloom did not end"
  wait "$pid" || code=$?
  [ "$code" -eq 0 ] || fail "exit code $code"
}

key() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; xdotool key --window "$1" --clearmodifiers "$2"; }

passed=0
failed=0
run() {
  local name=$1
  shift
  if (trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT; "$@"); then echo "ok   $name"; passed=$((passed + 1)); else echo "FAIL $name"; failed=$((failed + 1)); fi
}

f3_ends_with_exit_code_0() {
  start env
  key "$wid" F3
  expect_exit_0
}

run "F3 ends Dayloom with exit code 0" f3_ends_with_exit_code_0
for extra in "$here"/cases/*.sh; do [ -e "$extra" ] && source "$extra"; done

echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
