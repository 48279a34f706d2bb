#!/usr/bin/env bash
# Installs what is missing, builds Tolvane and opens its main window.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup-deps.sh"
"$here/scripts/build.sh" "$here/build"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tolvane is built, but there is no display to open its window on."
  echo "Start it under a virtual display instead:"
  echo "  xvfb-run -a $here/build/src/tolvane"
  exit 1
fi
exec "$here/build/src/tolvane"
