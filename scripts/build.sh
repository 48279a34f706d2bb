#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds Tolvane into a build folder with the given CMake options; any further
# arguments after "--" go to the build tool (a target, for instance).
#   build.sh BUILD_DIR [CMAKE_OPTIONS...] [-- BUILD_ARGUMENTS...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"
shift
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  options+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift
cmake -S "$here" -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build_dir" "$@" -- -j"$(nproc)"
