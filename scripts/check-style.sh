#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The code's form: every C++ source formatted as .clang-format says, and the program's sources
# free of what .clang-tidy's checks find, with a build folder's compile commands.
#   check-style.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"
cd "$here"
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
echo "formatting: ${#sources[@]} files as .clang-format says"
# The program's own sources, as the build compiles them; the tests' are held to the compiler's
# warnings.
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "^$here/(src|bench)/" \
    >"$build_dir/clang-tidy.log" 2>&1 || {
    sed 's/\x1b\[[0-9;]*m//g' "$build_dir/clang-tidy.log" | grep -E 'error:|warning:' | sort -u
    echo "clang-tidy found the faults above (the whole output is in $build_dir/clang-tidy.log)"
    exit 1
}
echo "clang-tidy: the program's sources pass .clang-tidy's checks"
