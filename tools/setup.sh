#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need (as root, or through sudo).
set -euo pipefail
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libwim-dev admesh
          qt6-base-dev fonts-ipafont-gothic xvfb xauth imagemagick
          libegl-dev libgl1-mesa-dri libglu1-mesa-dev libpng-dev pngcheck python3-pil)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
