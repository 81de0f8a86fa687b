#!/usr/bin/env bash
# Fuzzes the targets, all at once, each for a set time from its corpus
# (tests/fuzz/corpus/<target>, which it only reads), with the fuzz preset's
# build: clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# The inputs it finds worth keeping grow a corpus of the run's own under
# build/fuzz/runs/<target>; the input of a fault is written to
# build/fuzz/findings/<target>/ and ends that target's run. Prints, for
# each, the seconds to its first fault or that it found none.
#   tests/fuzz/run.sh [seconds=60] [target...]
# To keep a fault's input as a test, once it is mended: copy it into
# tests/fuzz/corpus/<target>/, named for what it found.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD  # the paths given to a target are absolute: one changes its directory
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(profile_store profile_round_trip uri_list command_line
  name_pattern utf8 sort_key saved_record)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

# Options beyond the defaults: the profile's targets get stores larger than
# the reader once took whole; names may pass the kernel's longest path.
options_of() {
  case $1 in
    profile_*) echo "-max_len=262144 -len_control=0 -dict=$root/tests/fuzz/dict/profile.dict" ;;
    command_line) echo "-max_len=8192 -dict=$root/tests/fuzz/dict/command_line.dict" ;;
    uri_list | name_pattern) echo "-dict=$root/tests/fuzz/dict/$1.dict" ;;
  esac
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
for target in "${targets[@]}"; do
  bin=build/fuzz/tests/fuzz/fuzz_$target
  [ -x "$bin" ] || { echo "no target $target" >&2; exit 1; }
  mkdir -p "build/fuzz/runs/$target" "build/fuzz/findings/$target" "$scratch/$target"
  (
    start=$(date +%s%N)
    rc=0
    # shellcheck disable=SC2046
    TMPDIR=$scratch/$target ASAN_OPTIONS=verify_asan_link_order=0 \
      UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$root/tests/leaks.supp:print_suppressions=0" "$bin" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$root/build/fuzz/findings/$target/" $(options_of "$target") \
      "$root/build/fuzz/runs/$target" "$root/tests/fuzz/corpus/$target" >"build/fuzz/runs/$target.log" 2>&1 ||
      rc=$?
    took=$((($(date +%s%N) - start) / 1000000))
    if [ "$rc" -eq 0 ]; then
      printf '%-20s no fault in %d.%03d s (%s)\n' "$target" $((took / 1000)) $((took % 1000)) \
        "$(grep -o 'stat::number_of_executed_units: [0-9]*' "build/fuzz/runs/$target.log" |
          sed 's/.*: /runs: /')"
    else
      printf '%-20s a fault after %d.%03d s: %s\n' "$target" $((took / 1000)) $((took % 1000)) \
        "$(grep -m 1 -E '^(fuzz: |SUMMARY: )' "build/fuzz/runs/$target.log")"
      grep -o 'Test unit written to .*' "build/fuzz/runs/$target.log" | sed 's/^/                     /'
    fi
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
echo "logs: build/fuzz/runs/<target>.log"
