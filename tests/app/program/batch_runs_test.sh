#!/usr/bin/env bash
# Not registered in ctest yet: it needs the work, NC and save commands.
# The program's unattended runs from outside: the conversions of a box work
# (-O with the binary STL forms, moved by -XM, turned by -XRZ90) read back by
# admesh, and the exit codes of the batch runs (a clean run, a missing work,
# an NC error, an alarm, SIGTERM during a cut, an output that cannot be
# written).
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

# admesh's figure `key` (e.g. "Volume", "Min X") of `file`.
figure() {
  admesh "$1" 2>/dev/null | python3 -c '
import re, sys
m = re.search(re.escape(sys.argv[1]) + r"\s*[:=]\s*([-0-9.e+]+)", sys.stdin.read())
print(m.group(1) if m else "")' "$2"
}
near() {  # value, expected, tolerance, description
  python3 -c "import sys; sys.exit(0 if abs(float('$1') - float('$2')) <= float('$3') else 1)" ||
    fail "$4: $1, expected $2 within $3"
}
check_box() {  # file, description, min x, max x, min y, max y, min z, max z
  local file=$1 what=$2
  [ -s "$work/$file" ] || { fail "$what: $file not written"; return; }
  near "$(figure "$work/$file" Volume)" 150000 15 "$what: volume"
  local open
  open=$(admesh "$work/$file" 2>/dev/null | sed -n 's/.*Edges fixed *: *\([0-9]*\).*/\1/p' | head -1)
  [ "${open:-1}" -eq 0 ] || fail "$what: $open open edges"
  near "$(figure "$work/$file" "Min X")" "$3" 1e-4 "$what: min X"
  near "$(figure "$work/$file" "Max X")" "$4" 1e-4 "$what: max X"
  near "$(figure "$work/$file" "Min Y")" "$5" 1e-4 "$what: min Y"
  near "$(figure "$work/$file" "Max Y")" "$6" 1e-4 "$what: max Y"
  near "$(figure "$work/$file" "Min Z")" "$7" 1e-4 "$what: min Z"
  near "$(figure "$work/$file" "Max Z")" "$8" 1e-4 "$what: max Z"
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

# Exit codes of the batch runs.
run 2 "a missing work" -I zelmor.ini absent.dme -Oout.stl,b
printf 'G90 G00 X-20. Y-20. Z40.\nT1 M06\nG01 Z29. F500.\nX120.\nG00 Z40.\nM30\n' > "$work/clean.nc"
run 0 "a clean run" -I zelmor.ini box.dme clean.nc -X60
printf 'G90 G00 X-20. Y-20. Z40.\nT1 M06\nG01 Z29. F500.\nG02 X20. Y-20. R1.\nM30\n' > "$work/error.nc"
run 3 "an NC error" -I zelmor.ini box.dme error.nc -X60
printf 'G90 G00 X-20. Y-20. Z40.\nT1 M06\nG00 Z29.\nX120.\nM30\n' > "$work/alarm.nc"
run 4 "an alarm" -I zelmor.ini box.dme alarm.nc -X60
run 6 "an output that cannot be written" -I zelmor.ini box.dme -O/nonexistent/folder/out.stl,b
python3 - "$work/long.nc" <<'PY'
import sys
lines = ["G90 G00 X-20. Y-20. Z40.", "T1 M06", "G01 Z29. F500."]
for k in range(4000):
    lines.append("X%d. Y%d." % (120 if k % 2 == 0 else -20, k % 50))
open(sys.argv[1], "w").write("\n".join(lines + ["M30"]) + "\n")
PY
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$zelmor" -I zelmor.ini box.dme long.nc -X60 >"$work/out" 2>"$work/err") &
pid=$!
sleep 3
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 5 ] || fail "SIGTERM during a cut: exit code $code, expected 5"

[ "$failures" -eq 0 ] && echo "batch runs: all passed"
exit "$failures"
