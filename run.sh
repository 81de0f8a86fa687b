#!/usr/bin/env bash
# Installs what is missing, builds Dayloom and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dayloom_install_deps
cmake --preset release -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset release --target dayloom
exec build/release/dayloom
