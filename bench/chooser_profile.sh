#!/usr/bin/env bash
# Where the chooser's opening spends its time: perf samples the CPU clock
# while chooser_bench opens the chooser again and again in one directory,
# and the samples from the first to the last inside the dialog procedure
# (so not the making of the directories nor their removal) are split by
# what they were doing, callers included: the status calls, reading the
# directory, the list box's messages (each list's names sorted once and
# stored: their sort keys, the sort), finding the list by its id for each
# message, and Qt's event handling (the views catching up, laid out and
# painted, and the dialog's widgets deleted).
# chooser_bench's close_ms counter gives the closing as a time of its own.
# Usage: bench/chooser_profile.sh [entries] [build dir]   (entries: 1000,
# 10000, 30000 or 100000; needs linux-perf)
set -euo pipefail
entries=${1:-30000}
build=${2:-"$(cd "$(dirname "$0")/.." && pwd)/build/release"}
command -v perf >/dev/null || { echo "needs perf (linux-perf)" >&2; exit 1; }
data=$(mktemp)
trap 'rm -f "$data"' EXIT
perf record -q -e cpu-clock -F 2000 --call-graph dwarf,16384 -o "$data" -- \
  taskset -c "${BENCH_CPU:-2}" "$build/bench/chooser_bench" \
  --benchmark_filter="ChooserOpening/$entries\$" --benchmark_min_time=3 >/dev/null 2>&1
window=$(perf script -i "$data" -F time,ip,sym 2>/dev/null | awk '
  /^ *[0-9]+\.[0-9]+: *$/ { t = $1; sub(":", "", t) }
  /FILEDLGPROC/ { if (!s) s = t; e = t }
  END { print s "," e }')
perf report -i "$data" --time "$window" --children --sort sym --stdio -g none 2>/dev/null |
  awk -v entries="$entries" '
    $1 ~ /%$/ { inclusive[$0] = $1 + 0 }
    function share(label, pattern,   line, best) {
      best = 0
      for (line in inclusive) if (line ~ pattern && inclusive[line] > best) best = inclusive[line]
      printf "  %-44s %5.1f %%\n", label, best
    }
    END {
      printf "chooser opening over %d entries, share of the CPU samples:\n", entries
      share("fstatat (the status of each entry)", "__GI___fstatat64$")
      share("getdents64 (reading the directory)", "__GI___getdents64$")
      share("list box messages (sorting, storing)", "platform::ListBoxWindowProc$")
      share("  of which working out sort keys", "platform::AppendSortKey$")
      share("  of which sorting", "std::__(introsort_loop|introselect)<.*FirstInListOrder")
      share("finding the list by its id, per message", "WinWindowFromID$")
      share("Qt events (views, layout, paint, deletes)", "QCoreApplication::notifyInternal2$")
    }'
