#!/usr/bin/env bash
# Installs what is missing, builds the tests and runs them all (a private MariaDB server is started by CTest).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${VERKO_BUILD_DIR:-build}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERKO_WERROR=$werror
cmake --build "$build" --target verko_tests
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
