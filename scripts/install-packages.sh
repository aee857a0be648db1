#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, where they are missing, and the packages
# named as arguments (./run names the paint program the map window's Edit This Map opens and the system information
# program the about box's System Info starts).
set -euo pipefail
packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
    libsodium-dev libicu-dev
    fonts-liberation fonts-dejavu-core fontconfig
    poppler-utils
    libbenchmark-dev libsqlite3-dev
    "$@"
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
