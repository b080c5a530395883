#!/usr/bin/env bash
# Installs what is missing, builds the tests and runs them all (a private MariaDB server is started by CTest).
# VERKO_BUILD_TYPE (default RelWithDebInfo) and VERKO_BUILD_DIR (default build) choose the build; CI uses its
# own build type (see .ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${VERKO_BUILD_DIR:-build}
type=${VERKO_BUILD_TYPE:-RelWithDebInfo}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVERKO_WERROR=$werror
cmake --build "$build" --target verko_tests
cd "$build"
# Most cases wait on the test server rather than on a core: twice as many at a time as there are cores.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(($(nproc) * 2))" "$@"
