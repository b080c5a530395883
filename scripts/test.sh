#!/usr/bin/env bash
# Installs what is missing, builds the tests and runs them all (a private MariaDB server is started by CTest).
# VERKO_BUILD_TYPE and VERKO_BUILD_DIR choose the build: RelWithDebInfo in build for developers, and under CI=true
# the build type CI (no debug information, unity batches, shared project libraries, a fast linker) in build-ci.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${VERKO_BUILD_DIR:-build}
type=${VERKO_BUILD_TYPE:-RelWithDebInfo}
werror=OFF
if [ "${CI:-}" = "true" ]; then
    build=${VERKO_BUILD_DIR:-build-ci}
    type=${VERKO_BUILD_TYPE:-CI}
    werror=ON
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVERKO_WERROR=$werror
cmake --build "$build" --target verko_tests
cd "$build"
# Most cases wait on the test server rather than on a core: twice as many at a time as there are cores.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(($(nproc) * 2))" "$@"
