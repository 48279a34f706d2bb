#!/usr/bin/env bash
# Builds Tolvane and runs its benchmark: the real window listing 1,000 to 100,000 files in each
# layout, and saving the largest listing, beside `ls -l` on the same folders.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup-deps.sh"
"$here/scripts/build.sh" "$here/build"
exec "$here/build/bench/tolvane-bench"
