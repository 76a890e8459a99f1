#!/usr/bin/env bash
# Sets everything up, builds the release programs and runs the main job on the
# bundled sample data. Until the application exists the main job is the
# benchmark suite, whose figures it prints.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELMOR_BENCH=ON
cmake --build build/release -j "$(nproc)"
for bench in build/release/bench_*; do
  [ -x "$bench" ] && "$bench"
done
