#!/usr/bin/env bash
# The product binary carries none of the test host: no symbol of it is
# linked in. The program's own entry is there, so the look itself works.
set -euo pipefail
bin=${1:?path of the dayloom binary}
symbols=$(nm -C "$bin")
grep -q 'DayloomMain' <<<"$symbols" || { echo "no symbols to look at in $bin"; exit 1; }
if grep -E 'platform_testing|FakeHost' <<<"$symbols"; then
  echo "the product links test host code"
  exit 1
fi
echo "no test host in $bin"
