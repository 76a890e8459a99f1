#!/usr/bin/env bash
# The main job: sets everything up, builds the release program and runs it
# unattended on the sample data of data/. The macro data/main.mac loads the
# box work, selects the NC program, cuts it with the run log, writes the
# verify report, saves the cut work as binary STL and the view as PNG
# (cut_view.PNG) and ends the program. Then the run log, the removed volume,
# the alarm (if any), the time taken, the view image's check and the files
# written are printed. The run happens in build/main_job/. The
# benchmarks are tools/bench.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELMOR_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target zelmor
run="$root/build/main_job"
rm -rf "$run"
mkdir -p "$run"
cp data/zelmor.ini data/sample.ctl data/sample.mtl data/sample.ttl data/verify_form.def data/main.mac "$run/"
python3 data/make_sample_data.py "$run"
cd "$run"
touch .started
start=$(date +%s.%N)
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$root/build/release/zelmor" -I zelmor.ini main.mac
code=$?
set -e
end=$(date +%s.%N)
echo
echo "== run log ($run/zelmor.log)"
cat zelmor.log 2>/dev/null || echo "(no run log)"
echo
echo "== removed volume"
# The report's figure is the current volume minus the previous one (the
# material taken away is negative); the magnitude is what was removed.
volume=$(sed -n 's/^Removed volume: *//p' verify.txt 2>/dev/null | head -1)
if [ -n "$volume" ]; then
  awk -v v="$volume" 'BEGIN { printf "%.3f mm3\n", (v < 0 ? -v : v) }'
else
  echo "(no verify report)"
fi
echo "== alarm"
grep -h "([0-9]*) - " zelmor.log 2>/dev/null || echo "none"
awk -v s="$start" -v e="$end" 'BEGIN { printf "== time taken: %.1f s\n", e - s }'
echo "== view image"
if [ -s cut_view.PNG ]; then
  pngcheck cut_view.PNG || true
  # Not blank: a picture of the work has many colours, an empty view one.
  identify -format "%w x %h pixels, %k colours\n" cut_view.PNG || true
else
  echo "(no view image)"
fi
echo "== files written"
find "$run" -newer .started -type f ! -name .started | sort
echo "== exit code: $code"
exit "$code"
