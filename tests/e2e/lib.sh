# What the end-to-end scripts share: each starts the real binary on a
# virtual X display of its own, inside a session bus of its own, finds its
# window, drives it with real key presses and reads what it shows through
# the accessibility bus as a screen reader would. Sourced by each script,
# before anything else it does.
set -euo pipefail
# A session bus of our own carries the accessibility bus.
# It runs once, inside that bus, and its status is the test's.
# The accessibility bus keeps its socket in the runtime directory, which is
# otherwise one per user and shared with every other run: the run has its own.
if [ -z "${DAYLOOM_E2E_BUS:-}" ]; then
  export DAYLOOM_E2E_BUS=1
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  log=$(mktemp)
  status=0
  dbus-run-session -- bash "$0" "$@" >"$log" 2>&1 || status=$?
  grep -v -e '^dbus-daemon' -e 'SpiRegistry daemon' "$log" || true
  rm -rf "$log" "$XDG_RUNTIME_DIR"
  exit "$status"
fi
bin=${DAYLOOM_BIN:?path of the dayloom binary}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
pids=()
xvfb=""
cleanup() {
  for p in "${pids[@]}" $xvfb; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own, of the size a script asks for in $e2e_screen.
source "$here/../../scripts/xvfb.sh"
start_xvfb "${e2e_screen:-}" || fail "no X display"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 TZ=UTC
# The readers share a module (accessible.py): no compiled copy of it in the tree.
export PYTHONDONTWRITEBYTECODE=1
# Start the accessibility bus before any program looks for it, and wait
# until it answers: a reader that finds no bus yet aborts.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

# A prefix for start: the clock started at a fixed instant. libfaketime is
# preloaded by hand: a program killed at the end of a test leaves a
# semaphore named by its pid behind, and the faketime wrapper, given that
# pid later, fails on it ("sem_open: File exists") where the library alone
# goes on.
faked_clock=(env "LD_PRELOAD=$(dpkg -L libfaketime | grep -m1 '/libfaketime\.so\.1$')"
  "FAKETIME=@2025-01-15 10:00:00")

# Starts dayloom (with any prefix command, e.g. faked_clock), waits for its
# window and sets $pid and $wid.
start() {
  "$@" "$bin" >"$work/dayloom.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  wid=""
  for _ in $(seq 100); do
    # --all: without it xdotool takes a window of either the pid or the
    # name, such as the last case's window that is not gone yet.
    wid=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Dayloom$' 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { cat "$work/dayloom.log" >&2; fail "no window titled Dayloom"; }
}

# Waits for the process to end and checks its exit code.
expect_exit() {
  local code=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "dayloom did not end"
  wait "$pid" || code=$?
  [ "$code" -eq "$1" ] || { cat "$work/dayloom.log" >&2; fail "exit code $code, not $1"; }
}
expect_exit_0() { expect_exit 0; }

# Real key presses (XTEST) into the window that has the focus.
key() {
  xdotool windowfocus --sync "$1"
  shift
  xdotool key --delay 50 "$@"
}

# Asks a reader script (reader, wanted text, file for what it saw) until it
# finds what is wanted, else shows what it saw and fails with the message.
# A reader killed by a signal (the bus went away under it) is asked again.
reader_finds() {
  local code
  for _ in 1 2 3; do
    code=0
    /usr/bin/python3 "$here/$1" "$2" >"$3" 2>&1 || code=$?
    [ "$code" -lt 128 ] && break
  done
  [ "$code" -eq 0 ] || { cat "$3" >&2; fail "$4"; }
}

# The screen as a screen reader reads it, once it holds the wanted line.
screen_shows() { reader_finds screen_text.py "$1" "$work/screen.txt" "screen lacks: $1"; }

# Waits until the keyboard focus is on the wanted element, a line of
# "window title | role | name" as a screen reader follows it.
focus_is() { reader_finds focus.py "$1" "$work/focus.txt" "the focus is not on: $1"; }

# Waits until a window of ours holds an element with the wanted text (a
# line of "title | role | name | description", as a screen reader reads
# it); the reader's last look is in $work/windows.txt.
window_shows() { reader_finds window_items.py "$1" "$work/windows.txt" "no window shows: $1"; }

# Starts openbox, sets $wm to its pid and waits until it manages the screen
# (a window manager that ended before leaves its mark behind).
start_openbox() {
  xprop -root -remove _NET_SUPPORTING_WM_CHECK
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  pids+=("$wm")
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  cat "$work/openbox.log" >&2
  fail "openbox did not start"
}

# Waits for a window of ours with that title and sets $dlg.
find_window() {
  dlg=""
  for _ in $(seq 50); do
    dlg=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$dlg" ] && return 0
    sleep 0.1
  done
  fail "no window titled $1"
}

# The colour of one pel of a window, as rrggbb.
pel() { import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

# Ends what a case started and waits until it is gone, so that the next
# case finds none of its windows and none of its applications on the
# accessibility bus: a killed program's window outlives the kill by a few
# milliseconds, more when it is sanitized or the machine is busy.
end_started() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}

passed=0
failed=0
run() {
  local name=$1
  shift
  if (trap end_started EXIT; "$@"); then echo "ok   $name"; passed=$((passed + 1)); else echo "FAIL $name"; failed=$((failed + 1)); fi
}

# The script's verdict: every case passed.
finish() {
  echo "e2e: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
