#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Tessarine
# needs. Packages already present are skipped, so a warm machine costs nothing.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config clang-format clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libtbb-dev libcurl4-openssl-dev nlohmann-json3-dev
  liblz4-dev libxxhash-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
