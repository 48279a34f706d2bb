#!/usr/bin/env bash
# Installs what is missing, builds Tolvane and runs every test: the suite once with
# AddressSanitizer and UndefinedBehaviorSanitizer, the platform layer's tests on its Qt-only
# variant, the fuzz target for about a minute, and the suite on the ordinary build last.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup-deps.sh"
jobs=2

echo "== Build"
"$here/scripts/build.sh" "$here/build"

echo "== Tests with AddressSanitizer and UndefinedBehaviorSanitizer"
"$here/scripts/build.sh" "$here/build-asan" -DTOLVANE_SANITIZE=ON -DTOLVANE_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure -j"$jobs" -E '^install$'

echo "== The platform layer on Qt alone, as other systems build it"
cmake -S "$here" -B "$here/build-portable" -G Ninja -DTOLVANE_PORTABLE_PLATFORM=ON \
  -DTOLVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-portable" --target platform_tests
ctest --test-dir "$here/build-portable" --output-on-failure -j"$jobs" -L '^platform_tests$'

echo "== Fuzzing the writers and the layouts"
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DTOLVANE_FUZZ=ON \
  -DTOLVANE_SANITIZE=ON -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-fuzz" --target tolvane-fuzz
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp "$here"/fuzz/corpus/* "$corpus/"
"$here/build-fuzz/fuzz/tolvane-fuzz" -max_total_time=60 -timeout=10 -print_final_stats=1 \
  "$corpus" 2>&1 | tail -n 12

echo "== Tests"
ctest --test-dir "$here/build" --output-on-failure -j"$jobs"
