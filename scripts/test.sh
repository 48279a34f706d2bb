#!/usr/bin/env bash
# Installs what is missing, builds Tolvane and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup-deps.sh"

"$here/scripts/build.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j2
