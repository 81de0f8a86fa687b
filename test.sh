#!/usr/bin/env bash
# Installs what is missing, builds Dayloom and runs every test: the debug
# build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dayloom_install_deps

echo "== Formatting"
git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run -Werror

for preset in debug asan; do
  echo "== Build and test: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
