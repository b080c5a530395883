#!/usr/bin/env bash
# Installs what is missing, builds the tests and runs them all (a private MariaDB server is started by CTest).
# It builds the configuration that scripts/run.sh and CI build too (build type CI in build/: unity batches, shared
# project libraries, a fast linker, no debug information); first it checks that the sources changed since the last
# whole check compile on their own (every source with VERKO_CHECK_STANDALONE=1), which the batches alone would not
# show. VERKO_BUILD_TYPE (say RelWithDebInfo for debug information) and
# VERKO_BUILD_DIR are a developer's choice; under CI=true warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# No include crosses a layer: each library uses only those it links (scripts/check-layering.py, no compiler).
python3 scripts/check-layering.py

build=${VERKO_BUILD_DIR:-build}
type=${VERKO_BUILD_TYPE:-CI}
werror=OFF
if [ "${CI:-}" = "true" ]; then
    werror=ON
fi
# Sources compiled on their own first, so one that compiles only inside its unity batch fails here: those changed
# since the last whole pass (scripts/standalone-checked), or every source with VERKO_CHECK_STANDALONE=1 (slow: as
# many compiles as sources).
if [ "${VERKO_CHECK_STANDALONE:-0}" = "1" ]; then
    bash scripts/check-standalone.sh --build "$build-standalone"
else
    bash scripts/check-standalone.sh --changed --build "$build-standalone"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVERKO_WERROR=$werror
cmake --build "$build" --target verko_tests Verko
cd "$build"
# Most programs wait on the test server rather than on a core: twice as many at a time as there are cores.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(($(nproc) * 2))" "$@"
