#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages (and makes the locales) that a task needs, and only those:
#   setup-deps.sh build        building and running Tolvane
#   setup-deps.sh test         building and running every test (includes build)
#   setup-deps.sh bench        the benchmark (includes build)
#   setup-deps.sh screenshot   the README's screenshot (includes build)
# Safe to run again: it only asks apt-get for what is missing.
set -euo pipefail

build=(
  build-essential cmake ninja-build pkg-config gzip
  qt6-base-dev qt6-base-dev-tools libgl-dev libicu-dev libcups2-dev
  # what the program needs to run: Qt's platform plugins and the stand-in for MS Sans Serif
  qt6-qpa-plugins fonts-liberation2 fontconfig
)
test=(
  googletest libgtest-dev
  # the fuzz target, built with clang's libFuzzer and sanitizers
  clang libclang-rt-14-dev
  # the code's form: formatting and static checks
  clang-format clang-tidy
  # an X server for the tests that need a real one, and the accessibility bus
  xvfb xauth dbus at-spi2-core libglib2.0-bin python3-pyatspi xdotool xclip
  # the screen reader whose words judge the walk through the windows
  orca speech-dispatcher
  # printing through a private CUPS server, and reading the pages back
  cups-daemon cups-client poppler-utils
  # independent readers and checkers of what the program writes and installs
  unrtf libreoffice-writer-nogui desktop-file-utils appstream appstream-compose lintian dpkg-dev file imagemagick groff-base
  # a file manager that opens folders, and the desktop's choice of the program for a kind of file
  pcmanfm xdg-utils
  # running permission cases as an unprivileged user
  util-linux passwd
  # folders that hang or crawl, mounted through FUSE by the tests
  fuse3 libfuse3-dev
  # a disk whose syncs take long, for saves stopped meanwhile
  strace
  locales
)
bench=(locales paps)
screenshot=(xvfb xauth xdotool imagemagick)

wanted=("${build[@]}")
want_locales=no
for task in "${@:-build}"; do
  case "$task" in
    build) ;;
    test) wanted+=("${test[@]}"); want_locales=yes ;;
    bench) wanted+=("${bench[@]}"); want_locales=yes ;;
    screenshot) wanted+=("${screenshot[@]}") ;;
    *) echo "setup-deps.sh: unknown task $task" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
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

# The locales that the tests and the benchmark name, made where they are missing: the name as
# locale -a spells it, the source and the character set.
if [ "$want_locales" = yes ]; then
  locales=(
    "en_US.utf8 en_US UTF-8"
    "nb_NO.utf8 nb_NO UTF-8"
    "ja_JP.eucjp ja_JP EUC-JP"
    "el_GR.iso88597 el_GR ISO-8859-7"
    "fa_IR.utf8 fa_IR UTF-8"
  )
  present="$(locale -a)"
  for entry in "${locales[@]}"; do
    read -r name source charset <<<"$entry"
    if ! grep -qx "$name" <<<"$present"; then
      echo "Making the locale $source.$charset"
      "${sudo_cmd[@]}" localedef -i "$source" -f "$charset" "$source.$charset"
    fi
  done
fi
