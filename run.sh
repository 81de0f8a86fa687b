#!/usr/bin/env bash
# Installs what building and running need and is missing, builds Dayloom (the
# release build that the README's install takes) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dayloom_install_deps "${dayloom_run_packages[@]}"
cmake --preset package >/dev/null
cmake --build --preset package --target dayloom
exec build/package/dayloom
