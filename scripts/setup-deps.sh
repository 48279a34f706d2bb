#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tolvane need.
# Safe to run again: it only asks apt-get for what is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libicu-dev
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
  # folders that hang or crawl, mounted through FUSE by the tests
  fuse3 libfuse3-dev
  # the locales the tests and the benchmark name
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales, made where they are missing: name (as locale -a spells it), source and character set.
locales=(
  "en_US.utf8 en_US UTF-8"
  "nb_NO.utf8 nb_NO UTF-8"
  "ja_JP.eucjp ja_JP EUC-JP"
  "el_GR.iso88597 el_GR ISO-8859-7"
)
present="$(locale -a)"
for entry in "${locales[@]}"; do
  read -r name source charset <<<"$entry"
  if ! grep -qx "$name" <<<"$present"; then
    echo "Making the locale $source.$charset"
    "${sudo_cmd[@]}" localedef -i "$source" -f "$charset" "$source.$charset"
  fi
done
