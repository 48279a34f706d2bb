#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program (both editions, with what installing and
# packaging them takes, and no tests) and opens its main window. Any arguments go to the
# program: a folder to list, --layout, and so on.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup-deps.sh" build
"$here/scripts/build.sh" "$here/build" -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCH=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tolvane is built, but there is no display to open its window on."
  echo "Start it under a virtual display instead:"
  echo "  xvfb-run -a $here/build/src/tolvane"
  exit 1
fi
exec "$here/build/src/tolvane" "$@"
