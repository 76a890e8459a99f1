#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need (as root, or through sudo).
set -euo pipefail
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libwim-dev admesh
          qt6-base-dev libqt6opengl6-dev fonts-ipafont-gothic xvfb xauth imagemagick
          libegl-dev libgl1-mesa-dri libglu1-mesa-dev libpng-dev pngcheck python3-pil locales
          libxcb1-dev binutils libavformat-dev libavcodec-dev libswscale-dev ffmpeg xclip
          libsdl2-dev sox)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The dialogs' number tests write numbers under a German LC_NUMERIC (a decimal
# comma) to show that the system's texts keep the point.
if ! locale -a | grep -qix 'de_DE\.utf-\?8'; then
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
