#!/usr/bin/env bash
# Sets everything up, builds the release programs with the benchmarks and
# runs every benchmark program (bench/), printing its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELMOR_BENCH=ON
cmake --build build/release -j "$(nproc)"
for bench in build/release/bench_*; do
  [ -x "$bench" ] && "$bench"
done
