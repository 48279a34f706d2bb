#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts Tolvane on a folder (default: the repository's docs) on a virtual display with AT-SPI's
# accessibility bus, and prints what a screen reader finds there: the tree of windows and
# controls with their roles and names, and the listing's text line by line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${TOLVANE:-$here/build/src/tolvane}"
folder="${1:-$here/docs}"
export TOLVANE_PROGRAM="$program" TOLVANE_FOLDER="$folder" TOLVANE_TREE="$here/scripts/atspi-tree.py"
exec "$here/tests/support/with-atspi.sh" bash -c '
  "$TOLVANE_PROGRAM" --layout datesize "$TOLVANE_FOLDER" & app=$!
  sleep 3
  /usr/bin/python3 "$TOLVANE_TREE" tolvane
  kill "$app"
'
