#!/usr/bin/env bash
# Sets everything up, then builds and runs every test in a release build and in
# a build under AddressSanitizer and UndefinedBehaviorSanitizer; each build's
# suite then runs once more in a shuffled order, twice over, so that a test
# that depends on another's leftovers fails (gtest prints the seed); then the
# simulation tests, where the cutting threads run, and the dialog and panel
# tests, where the worker publishes what the panel paints, under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELMOR_BENCH=OFF
cmake --build build/release -j "$jobs"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELMOR_SANITIZE=ON -DZELMOR_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMOR_TSAN=ON -DZELMOR_BENCH=OFF
cmake --build build/tsan -j "$jobs" --target simulation_tests ui_tests
echo "== release tests"
ctest --test-dir build/release --output-on-failure -j "$jobs"
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
echo "== release tests, shuffled and repeated"
GTEST_SHUFFLE=1 GTEST_REPEAT=2 ctest --test-dir build/release --output-on-failure -j "$jobs"
echo "== sanitizer tests, shuffled and repeated"
GTEST_SHUFFLE=1 GTEST_REPEAT=2 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
echo "== thread sanitizer tests"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan --output-on-failure -R '^(simulation_tests|ui_tests)$'
