#!/usr/bin/env bash
# Installs what is missing, builds the three programs (Verko, VerkoTool, which Verko starts from its own folder, and
# VerkoCSVKonverter; the configuration scripts/test.sh and CI build) and starts the main program.
# On a workstation without a database login the program sets up and starts its own local MariaDB server (data in
# ~/.local/share/Verko/Datenbank, a free port picked at the first start and kept in the options) and asks on the
# first start for the password of the administrator "Admin".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${VERKO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VERKO_BUILD_TYPE:-CI}"
cmake --build "$build" --target Verko VerkoTool VerkoCSVKonverter
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Verko braucht eine grafische Oberfläche (DISPLAY oder WAYLAND_DISPLAY ist nicht gesetzt)." >&2
    exit 1
fi
exec "$build/apps/verko/Verko" "$@"
