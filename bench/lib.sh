# Sourced by the benchmark scripts: the release build's programs, a work
# directory of the run's own (Dayloom's profile lives there, never in the
# user's), a virtual display without a window manager, and the summaries
# they print. The X server, the programs watched and the watcher each run
# on a core of their own, so that none waits for another's turn: cores 1, 2
# and 3, or BENCH_CPUS="SERVER PROGRAM WATCHER"; BENCH_CPUS=none pins nothing.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Checks the build (argument: its directory) and sets the programs' paths,
# then makes the work directory and starts the display.
bench_start() {
  local build=${1:-"$bench_root/build/release"}
  build=$(cd "$build" && pwd)  # the scripts run programs from other directories
  dayloom="$build/dayloom"
  bare="$build/bench/bare_window"
  label_clock="$build/bench/label_clock"
  watch="$build/bench/paint_watch"
  chooser_floor="$build/bench/chooser_floor"
  local p
  for p in "$dayloom" "$bare" "$label_clock" "$watch" "$chooser_floor"; do
    [[ -x $p ]] || { echo "missing $p: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
  done
  command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 1; }
  work=$(mktemp -d)
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  xvfb=""
  trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  source "$bench_root/scripts/xvfb.sh"
  start_xvfb
  pin_program=() pin_watch=()
  local cpus=${BENCH_CPUS:-1 2 3}
  if [[ $cpus != none ]]; then
    local server program watcher
    read -r server program watcher <<<"$cpus"
    taskset -cp "$server" "$xvfb" >/dev/null
    pin_program=(taskset -c "$program")
    pin_watch=(taskset -c "$watcher")
  fi
  echo "cores (X server, programs, watcher): $cpus"
}

# The watcher's command line for the arguments given ("MODE ... -- PROGRAM
# [ARG...]"), the watcher and the program each pinned to its core.
watch_command() {
  local a
  watch_cmd=("${pin_watch[@]}" "$watch")
  for a in "$@"; do
    watch_cmd+=("$a")
    [[ $a == -- ]] && break
    shift
  done
  shift
  watch_cmd+=("${pin_program[@]}" "$@")
}

# Runs the watcher with the arguments given and prints what it reports; on
# failure, says why and fails.
run_watch() {
  local out
  watch_command "$@"
  out=$("${watch_cmd[@]}" 2>"$work/watch.err") || {
    echo "failed: paint_watch $*" >&2
    cat "$work/watch.err" >&2
    return 1
  }
  echo "$out"
}

# Alternates two runs, A and B (commands that print one run's figures on
# one line), after one warm-up run of each: prints each run and leaves
# "A's figures B's figures" a line in $work/pairs. Runs: $runs.
alternate() {
  local a=$1 b=$2 i ra rb
  $a >/dev/null
  $b >/dev/null
  : >"$work/pairs"
  for i in $(seq "$runs"); do
    ra=$($a)
    rb=$($b)
    printf 'run %2d  %s: %s   %s: %s\n' "$i" "$a" "$ra" "$b" "$rb"
    echo "$ra $rb" >>"$work/pairs"
  done
}

# The value of one figure ("name value" lines) in the text given.
figure() {
  awk -v name="$1" '$1 == name {print $2; exit}' <<<"$2"
}

# Pairs "a b" on stdin, one per run: the median of each, and the median,
# lowest and highest of a / b taken pair by pair.
summarize() {
  awk -v what="$1" -v unit="$2" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) {
        t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
      }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2
      lo = NR == 1 || r[NR] < lo ? r[NR] : lo; hi = NR == 1 || r[NR] > hi ? r[NR] : hi }
    END {
      if (NR == 0) exit 1
      printf "%-22s median %9.3f %s vs %9.3f %s   ratio median %.3f (%.3f to %.3f, %d pairs)\n",
        what, median(a, NR), unit, median(b, NR), unit, median(r, NR), lo, hi, NR
    }'
}
