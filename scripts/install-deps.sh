#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the programs need; only runs apt-get when one is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang pkg-config ccache mold
    qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql qt6-qpa-plugins fonts-dejavu-core fonts-liberation2 qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libgl-dev adwaita-icon-theme qt6-translations-l10n
    mariadb-server mariadb-client libmariadb-dev
    liblog4cxx-dev libzip-dev libxml2-dev libxml2-utils libgcrypt20-dev libshp-dev libjpeg62-turbo-dev
    libgtest-dev libgmock-dev libbenchmark-dev poppler-utils python3-dbfread unzip p7zip-full
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
