#!/usr/bin/env bash
# Installs what is missing, builds Dayloom and runs every test: the debug
# build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer;
# then the Debian package of a release build, as the README makes it; then
# ./run.sh on a fresh Debian 12. Ends with a line of what was skipped and why.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dayloom_install_deps "${dayloom_run_packages[@]}" "${dayloom_test_packages[@]}"

echo "== Formatting"
git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run -Werror

reports=()
for preset in debug asan; do
  echo "== Build and test: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)" --output-junit "$PWD/build/$preset/tests.xml"
  reports+=("build/$preset/tests.xml")
done

echo "== Release package"
cmake --preset package >/dev/null
cmake --build --preset package
app_id=$(basename build/package/data/*.metainfo.xml .metainfo.xml)
DAYLOOM_APP_ID=$app_id ICON_CHECK=build/debug/tests/dayloom_icon_check \
  bash tests/install/package.sh build/package

echo "== ./run.sh on a fresh Debian 12"
also=()
code=0
bash tests/install/fresh_root.sh | tee build/fresh_root.log || code=$?
case $code in
  0) ;;
  77) also+=(--also "the fresh Debian 12 root, because $(sed -n 's/^skipped: //p' build/fresh_root.log)") ;;
  *) exit "$code" ;;
esac

python3 tests/skipped.py "${also[@]}" "${reports[@]}"
