#!/usr/bin/env bash
# A real fuzzing session of one target of tests/fuzz/ with libFuzzer:
#   tools/fuzz.sh TARGET SECONDS
# (TARGET as in tests/fuzz/fuzz_TARGET.cpp, for example nc_program). Installs
# clang-14 and libclang-rt-14-dev when they are missing (CI does not need
# them: it replays the corpora with the g++ trees), configures build/fuzz with
# clang++ (libraries with -fsanitize=fuzzer-no-link, targets linked with
# -fsanitize=fuzzer, AddressSanitizer and UndefinedBehaviorSanitizer), and
# fuzzes for SECONDS seconds from a working copy of the target's seed corpus
# with its dictionary, in FUZZ_JOBS (default 1) parallel worker processes;
# limits: 2 GB of memory and 10 s per input. FUZZ_OPTIONS adds libFuzzer
# options of its own (after the target's). New inputs stay in
# build/fuzz/corpus/TARGET, crashes in build/fuzz/artifacts/TARGET; the last
# lines give the executions summed over the workers.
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
# The NC targets fuzz without the entropic schedule: its count of every
# feature of every run took a fifth to a quarter of the time of an NC input,
# and paired sessions without it made a third more executions and as many
# features.
target_options=()
case $target in
  nc_*) target_options=(-entropic=0) ;;
esac
read -r -a extra_options <<<"${FUZZ_OPTIONS:-}"
cd "$run"
status=0
# Fork mode: FUZZ_JOBS worker processes under one parent, which keeps going
# after a timeout or a crash (each is saved under artifacts) and sums the
# executions of its workers.
"$root/build/fuzz/fuzz_${target}" "$corpus" -dict="$root/tests/fuzz/dict/${target}.dict" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -fork="$jobs" -ignore_timeouts=1 \
  -ignore_crashes=1 -ignore_ooms=1 -artifact_prefix="$artifacts" "${target_options[@]}" "${extra_options[@]}" \
  >"$run/session.log" 2>&1 || status=$?
executions=$(grep -o '^#[0-9]*' "$run/session.log" | tail -1 | tr -d '#')
echo "target ${target}: ${jobs} worker(s), ${seconds} s, ${executions:-0} executions, exit ${status}"
ls "$artifacts" 2>/dev/null | sed 's/^/artifact: /'
exit "$status"
