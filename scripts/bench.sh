#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Tolvane and runs its benchmark (see bench/bench.cpp); arguments go to the benchmark,
# for instance --dir FOLDER to measure a folder of one's own.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup-deps.sh" bench
"$here/scripts/build.sh" "$here/build-bench" -DTOLVANE_BUILD_TESTS=OFF -- --target tolvane-bench tolvane
exec "$here/build-bench/bench/tolvane-bench" "$@"
