#!/usr/bin/env bash
# The program's unattended runs from outside: the conversions of a box work
# (-O with the binary STL forms, moved by -XM, turned by -XRZ90) read back by
# admesh, a macro's view image read by pngcheck, and the exit codes of the
# batch runs (a clean run, a missing work, an NC error, an alarm, SIGTERM
# during a cut, an output that cannot be written).
set -u
zelmor=$1
data=$2  # the sample data folder
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {  # expected code, description, arguments...
  local expected=$1 what=$2
  shift 2
  (cd "$work" && timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY "$zelmor" "$@" >"$work/out" 2>"$work/err")
  local code=$?
  [ "$code" -eq "$expected" ] || fail "$what: exit code $code, expected $expected; stderr: $(tail -5 "$work/err")"
}

# admesh's report on `file`: the volume of the 100 x 50 x 30 box, no open
# edges (none fixed), and the bounds expected, each within 1e-4 mm; prints
# one line per departure.
check_box() {  # file, description, min x, max x, min y, max y, min z, max z
  local file=$1 what=$2
  [ -s "$work/$file" ] || { fail "$what: $file not written"; return; }
  local departures
  departures=$(admesh "$work/$file" 2>/dev/null | python3 -c '
import re, sys
report = sys.stdin.read()
def figure(key):
    m = re.search(re.escape(key) + r"\s*[:=]\s*([-0-9.e+]+)", report)
    return float(m.group(1)) if m else float("nan")
checks = [("Volume", 150000.0, 15.0), ("Edges fixed", 0.0, 0.0)]
for key, value in zip(["Min X", "Max X", "Min Y", "Max Y", "Min Z", "Max Z"], sys.argv[1:]):
    checks.append((key, float(value), 1e-4))
for key, expected, tolerance in checks:
    found = figure(key)
    if not abs(found - expected) <= tolerance:
        print("%s: %s, expected %s within %s" % (key, found, expected, tolerance))
' "${@:3}")
  [ -z "$departures" ] || fail "$what: $departures"
}

for f in zelmor.ini sample.ctl sample.mtl sample.ttl verify_form.def; do cp "$data/$f" "$work/"; done
python3 "$data/make_sample_data.py" --box 0,0,0,100,50,30,0.5 "$work/box.dme"

run 0 "conversion" -I zelmor.ini box.dme -Oplain.stl,b
check_box plain.stl "conversion" 0 100 0 50 0 30
run 0 "moved conversion" -I zelmor.ini box.dme "-XM(10,0,0)" -Omoved.stl,b
check_box moved.stl "moved conversion" 10 110 0 50 0 30
run 0 "turned conversion" -I zelmor.ini box.dme -XRZ90 -Oturned.stl,b
check_box turned.stl "turned conversion" -50 0 0 100 0 30
run 0 "big-endian conversion" -I zelmor.ini box.dme -Obig.stl,b2
python3 - "$work/big.stl" "$work/swapped.stl" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack(">I", data[80:84])[0]
out = bytearray(data[:80]) + struct.pack("<I", count)
for k in range(count):
    facet = data[84 + 50 * k: 134 + 50 * k]
    floats = struct.unpack(">12f", facet[:48])
    out += struct.pack("<12f", *floats) + facet[48:50][::-1]
open(sys.argv[2], "wb").write(out)
PY
check_box swapped.stl "big-endian conversion read back" 0 100 0 50 0 30

# An unattended macro draws the view on the offscreen platform: SAVE_IMAGE
# writes a PNG that pngcheck accepts and that shows more than the background.
printf 'LOAD_WORK box.dme\nSAVE_IMAGE view\nEXIT\n' > "$work/image.mac"
run 0 "a view image" -I zelmor.ini image.mac
if pngcheck -q "$work/view.PNG" >/dev/null 2>&1; then
  colours=$(identify -format "%k" "$work/view.PNG" 2>/dev/null)
  [ "${colours:-0}" -gt 2 ] || fail "a view image: ${colours:-no} colours, a blank picture"
else
  fail "a view image: view.PNG missing or not a valid PNG"
fi

# Exit codes of the batch runs. The programs cut through the box along
# Y 25; the NC error is an arc whose end lies off its circle, which the
# controller refuses once its radius tolerance is set.
run 2 "a missing work" -I zelmor.ini absent.dme -Oout.stl,b
printf 'G90 G00 X-20. Y25. Z40.\nT1 M06\nG01 Z29. F500.\nX120.\nG00 Z40.\nM30\n' > "$work/clean.nc"
run 0 "a clean run" -I zelmor.ini box.dme clean.nc -X60
(cat "$data/sample.ctl"; echo "R-TOLERANCE=0.01") > "$work/strict.ctl"
printf 'G90 G00 X-20. Y25. Z40.\nT1 M06\nG01 Z29. F500.\nG02 X20. Y25. I5. J0.\nM30\n' > "$work/error.nc"
run 3 "an NC error" -I zelmor.ini strict.ctl box.dme error.nc -X60
printf 'G90 G00 X-20. Y25. Z40.\nT1 M06\nG01 X900. F500.\nM30\n' > "$work/alarm.nc"
run 4 "an alarm (over the stroke)" -I zelmor.ini box.dme alarm.nc -X60
run 6 "an output that cannot be written" -I zelmor.ini box.dme -O/nonexistent/folder/out.stl,b
printf 'LOAD_WORK box.dme\nSAVE_WORK /nonexistent/folder/out.stl,b\nEXIT\n' > "$work/unwritable.mac"
run 6 "a macro's output that cannot be written" -I zelmor.ini unwritable.mac
printf 'LOAD_WORK absent.dme\nEXIT\n' > "$work/absent.mac"
run 2 "a macro's missing work" -I zelmor.ini absent.mac

# SIGTERM once the cut has begun (its run log has the program's line); the
# program is far too long to end before the signal.
python3 - "$work/long.nc" <<'PY'
import sys
lines = ["G90 G00 X-20. Y25. Z40.", "T1 M06", "G01 Z29. F500."]
for k in range(4000):
    lines.append("X%d. Y%d." % (120 if k % 2 == 0 else -20, k % 50))
open(sys.argv[1], "w").write("\n".join(lines + ["M30"]) + "\n")
PY
rm -f "$work/zelmor.log"
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$zelmor" -I zelmor.ini box.dme long.nc -X60 >"$work/out" 2>"$work/err") &
pid=$!
for _ in $(seq 600); do
  grep -q "long.nc" "$work/zelmor.log" 2>/dev/null && break
  sleep 0.05
done
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 5 ] || fail "SIGTERM during a cut: exit code $code, expected 5"

[ "$failures" -eq 0 ] && echo "batch runs: all passed"
exit "$failures"
