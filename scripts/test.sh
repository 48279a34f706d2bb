#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds Tolvane with its tests and runs every test: the code's form
# (formatting and clang-tidy), the suite once with AddressSanitizer and
# UndefinedBehaviorSanitizer, the platform layer's tests on its Qt-only variant, the fuzz
# target for about a minute, and the suite on the ordinary build last. Warnings are errors in
# all of these builds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup-deps.sh" test
jobs=2

echo "== Build"
"$here/scripts/build.sh" "$here/build-tests" -DTOLVANE_WERROR=ON

echo "== The code's form"
"$here/scripts/check-style.sh" "$here/build-tests"

echo "== Tests with AddressSanitizer and UndefinedBehaviorSanitizer"
# The walk judged by a screen reader runs once, on the ordinary build: it tests what is said.
"$here/scripts/build.sh" "$here/build-asan" -DTOLVANE_WERROR=ON -DTOLVANE_SANITIZE=ON \
  -DTOLVANE_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$here/build-asan" --output-on-failure -j"$jobs" \
  -E '^(install|mainwindow_tests.orca)$'

echo "== The platform layer on Qt alone, as other systems build it"
portable=(system_tests text_tests view_tests controls_tests)
"$here/scripts/build.sh" "$here/build-portable" -DTOLVANE_WERROR=ON \
  -DTOLVANE_PORTABLE_PLATFORM=ON -DTOLVANE_BUILD_BENCH=OFF -- --target "${portable[@]}"
# The file writer's promises about links, owners and devices are POSIX's, and its Qt variant
# does not make them.
ctest --test-dir "$here/build-portable" --output-on-failure -j"$jobs" \
  -L "^($(IFS='|'; echo "${portable[*]}"))\$" -E '^(FileWriter|SavingTargets)'

echo "== Fuzzing the writers and the layouts"
CC=clang CXX=clang++ "$here/scripts/build.sh" "$here/build-fuzz" -DTOLVANE_WERROR=ON \
  -DTOLVANE_FUZZ=ON -DTOLVANE_SANITIZE=ON -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCH=OFF \
  -- --target tolvane-fuzz
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp "$here"/fuzz/corpus/* "$corpus/"
"$here/build-fuzz/fuzz/tolvane-fuzz" -max_total_time=60 -timeout=10 -print_final_stats=1 \
  "$corpus" 2>&1 | tail -n 12

echo "== Tests"
ctest --test-dir "$here/build-tests" --output-on-failure -j"$jobs"
