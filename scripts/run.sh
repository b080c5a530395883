#!/usr/bin/env bash
# Installs what is missing, builds the main program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${VERKO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if ! cmake --build "$build" --target help | grep -q '^Verko:'; then
    echo "Das Hauptprogramm Verko ist noch nicht gebaut; bisher gibt es nur die Bibliotheken und ihre Tests."
    exit 0
fi
cmake --build "$build" --target Verko
exec "$build/apps/verko/Verko" "$@"
