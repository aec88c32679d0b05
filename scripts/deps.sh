#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Usage: scripts/deps.sh [build|window]   (window adds Xvfb, xdotool, ImageMagick and x11-utils)
set -euo pipefail
pkgs=(cmake g++ pkg-config libsdl2-dev libsdl2-ttf-dev nlohmann-json3-dev
      libsqlite3-dev libsodium-dev libpng-dev fonts-wqy-microhei libgtest-dev libgmock-dev libbenchmark-dev
      gnuplot-nox parallel)
if [ "${1:-build}" = window ]; then
  pkgs+=(xvfb xauth xdotool imagemagick x11-utils)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
