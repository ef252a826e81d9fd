#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libcurl4-openssl-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core libstb-dev
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libcpp-httplib-dev libsqlite3-dev
  libpq-dev postgresql
  xvfb xauth x11-utils xdotool imagemagick openbox libx11-dev libxext-dev libxfixes-dev libxcb1-dev libxcb-shm0-dev
  desktop-file-utils appstream dpkg-dev file ccache libcli11-dev xdg-utils shared-mime-info python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
