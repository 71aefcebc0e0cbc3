#!/usr/bin/env bash
# Installs the Debian packages the build, the player and the tests need. Safe to run again.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev libpugixml-dev libexpat1-dev libcpp-httplib-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev libfreetype-dev fonts-dejavu-core
  libsdl2-dev libgl-dev libbullet-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libmcrypt-dev xvfb xauth python3-pil libgl1-mesa-dri sqlite3
  imagemagick nlohmann-json3-dev chromium xdotool
  slurm-wlm munge
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
