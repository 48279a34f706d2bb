#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tolvane need.
# Safe to run again: it only asks apt-get for what is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  # tests and tools
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  # display, fonts, screenshots
  xvfb xauth fontconfig fonts-liberation2 imagemagick x11-apps xdotool
  # printing through a private CUPS server, and reading its output back
  cups-daemon cups-client cups-filters poppler-utils libcups2-dev
  # independent readers and validators of what the program writes
  unrtf desktop-file-utils appstream dpkg-dev file
  # running permission cases as an unprivileged user
  util-linux passwd
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
