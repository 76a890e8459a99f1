#!/usr/bin/env bash
# A real fuzzing session of one target of tests/fuzz/ with libFuzzer:
#   tools/fuzz.sh TARGET SECONDS
# (TARGET as in tests/fuzz/fuzz_TARGET.cpp, for example nc_program). Installs
# clang-14 and libclang-rt-14-dev when they are missing (CI does not need
# them: it replays the corpora with the g++ trees), configures build/fuzz with
# clang++ (libraries with -fsanitize=fuzzer-no-link, targets linked with
# -fsanitize=fuzzer, AddressSanitizer and UndefinedBehaviorSanitizer), and
# fuzzes for SECONDS seconds per job from a working copy of the target's seed
# corpus with its dictionary. FUZZ_JOBS (default 1) parallel jobs; limits:
# 2 GB of memory and 10 s per input. New inputs stay in
# build/fuzz/corpus/TARGET, crashes in build/fuzz/artifacts/TARGET; the last
# lines give the executions summed over the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS" >&2
  exit 1
fi
target=$1
seconds=$2
jobs=${FUZZ_JOBS:-1}
if [ ! -f "tests/fuzz/fuzz_${target}.cpp" ]; then
  echo "no fuzz target tests/fuzz/fuzz_${target}.cpp" >&2
  exit 1
fi
bash tools/setup.sh
if ! command -v clang++-14 >/dev/null || ! dpkg -s libclang-rt-14-dev >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y clang-14 libclang-rt-14-dev
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DZELMOR_FUZZ=ON -DZELMOR_TESTS=OFF -DZELMOR_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build/fuzz --target "fuzz_${target}" -j "${FUZZ_BUILD_JOBS:-4}"

root=$(pwd)
corpus=$root/build/fuzz/corpus/$target
artifacts=$root/build/fuzz/artifacts/$target/
run=$root/build/fuzz/run/$target
mkdir -p "$corpus" "$artifacts" "$run"
cp -n "$root/tests/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
rm -f "$run"/fuzz-*.log
cd "$run"
status=0
"$root/build/fuzz/fuzz_${target}" "$corpus" -dict="$root/tests/fuzz/dict/${target}.dict" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts" -jobs="$jobs" -workers="$jobs" >"$run/session.log" 2>&1 || status=$?
# With -jobs the runs log to fuzz-N.log; without, to session.log.
logs=("$run"/fuzz-*.log)
[ -e "${logs[0]}" ] || logs=("$run/session.log")
executions=$(cat "${logs[@]}" | awk '/stat::number_of_executed_units/ {sum += $2} END {print sum + 0}')
echo "target ${target}: ${jobs} job(s) x ${seconds} s, ${executions} executions, exit ${status}"
ls "$artifacts" 2>/dev/null | sed 's/^/artifact: /'
exit "$status"
