#!/usr/bin/env bash
# The program zelmor from outside: the exit codes of an unknown switch, a
# missing settings file named by -I and missing definition files without a
# display; a start without a display server (Qt's offscreen platform) that
# SIGTERM ends with 0; and the window under Xvfb in Japanese and in English
# (message file beside the settings), each screenshot kept in the artefacts
# folder and checked not to be blank.
set -u
zelmor=$1
artefacts=$2
fixtures=$(pwd)
mkdir -p "$artefacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_code() {  # expected code, description, command...
  local expected=$1 what=$2
  shift 2
  (cd "$work/case" && timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY "$@" >"$work/out" 2>"$work/err")
  local code=$?
  [ "$code" -eq "$expected" ] || fail "$what: exit code $code, expected $expected; stderr: $(cat "$work/err")"
}

fresh_case() {
  rm -rf "$work/case"
  mkdir -p "$work/case"
  [ "${1:-}" = "with-settings" ] && cp "$fixtures/zelmor.ini" "$work/case/"
  return 0
}

fresh_case with-settings
expect_code 1 "unknown switch" "$zelmor" -Z
grep -q -- "-Z" "$work/err" || fail "unknown switch: no message naming it"
expect_code 2 "missing settings file of -I" "$zelmor" -I absent.ini
expect_code 2 "missing definition files without a display" "$zelmor" -X6
grep -q "fanuc.ctl" "$work/err" || fail "missing definition file: no message naming it"

# No display server: the window runs offscreen until SIGTERM closes it as the
# exit command does; the default settings file missing is no error. A copy of
# the program runs, since the settings are written back beside the program
# when the start folder has none.
fresh_case
mkdir -p "$work/bin"
cp "$zelmor" "$work/bin/zelmor"
(cd "$work/case" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$work/bin/zelmor" >"$work/out" 2>"$work/err") &
pid=$!
sleep 2
kill -TERM "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || { fail "offscreen start: did not end after SIGTERM"; kill -KILL "$pid"; }
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "offscreen start: exit code $code; stderr: $(cat "$work/err")"
[ -f "$work/bin/zelmor.ini" ] || fail "offscreen start: the settings were not written beside the program"

# The screenshot of the X screen into $1, once the window shows (on a busy
# machine the start may take a while), and once more after the view drew.
cat >"$work/take_shot" <<'SH'
#!/usr/bin/env bash
for i in $(seq 1 40); do
  sleep 0.5
  import -window root "$1" 2>/dev/null && [ "$(identify -format %k "$1")" -gt 16 ] && break
done
sleep 2
import -window root "$1"
SH
chmod +x "$work/take_shot"

# Mesa's driver behind Xvfb's GLX is unloaded when Qt closes the display at
# exit and leaves a few bytes that the leak checker of the sanitizer build
# cannot name (the module is gone); the windowed runs do not check leaks
# (the Qt tests and the offscreen start above still do).
xvfb_lsan="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0"

# Under Xvfb, once in Japanese and once with the message file.
screenshot() {  # name, with message file (0 or 1)
  fresh_case with-settings
  [ "$2" -eq 1 ] && cp "$fixtures/zelmorvega.mes" "$work/case/"
  local shot="$artefacts/$1.png"
  rm -f "$shot"
  (cd "$work/case" && LSAN_OPTIONS="$xvfb_lsan" timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
      "$1" & pid=$!
      "$3" "$2"
      kill -TERM $pid
      wait $pid' _ "$zelmor" "$shot" "$work/take_shot" >"$work/out" 2>"$work/err")
  local code=$?
  [ "$code" -eq 0 ] || fail "$1: exit code $code; stderr: $(cat "$work/err")"
  [ -s "$shot" ] || { fail "$1: no screenshot"; return; }
  local colours
  colours=$(identify -format "%k" "$shot")
  [ "$colours" -gt 16 ] || fail "$1: the screenshot looks blank ($colours colours)"
  # The settings were written back at exit with the window's placement.
  grep -q "^WIDE=960" "$work/case/zelmor.ini" || fail "$1: the window size was not written back"
}
screenshot main_window 0
screenshot main_window_english 1

# The view under Xvfb with a work and an NC program from the command line:
# the block with its slot, and the path (a rapid, the feed along the slot
# and a circle at its end) in the path colour.
fresh_case with-settings
python3 "$fixtures/slot_work.py" "$work/case/slot.stl"
cp "$fixtures/slot_path.nc" "$work/case/"
shot="$artefacts/view_work_and_path.png"
rm -f "$shot"
(cd "$work/case" && LSAN_OPTIONS="$xvfb_lsan" timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" slot.stl slot_path.nc & pid=$!
    "$3" "$2"
    kill -TERM $pid
    wait $pid' _ "$zelmor" "$shot" "$work/take_shot" >"$work/out" 2>"$work/err")
code=$?
[ "$code" -eq 0 ] || fail "work and path: exit code $code; stderr: $(cat "$work/err")"
if [ -s "$shot" ]; then
  # The work colour (127, 127, 255) lit, and the red path (255, 0, 0), inside the view area.
  python3 - "$shot" <<'PY' || fail "work and path: the view does not show the work and the path"
import subprocess, sys
ppm = subprocess.run(["convert", sys.argv[1], "-crop", "760x590+200+20", "ppm:-"], capture_output=True).stdout
header_end = 0
fields = []
while len(fields) < 4:
    start = header_end
    while ppm[start:start + 1].isspace():
        start += 1
    end = start
    while not ppm[end:end + 1].isspace():
        end += 1
    fields.append(ppm[start:end])
    header_end = end
width, height = int(fields[1]), int(fields[2])
pixels = ppm[header_end + 1:]
bluish = red = 0
for i in range(0, width * height * 3, 3):
    r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
    if b > 60 and b > r + 20 and b > g + 20:
        bluish += 1
    if r > 200 and g < 60 and b < 60:
        red += 1
print("work pixels", bluish, "path pixels", red)
sys.exit(0 if bluish > 2000 and red > 50 else 1)
PY
else
  fail "work and path: no screenshot"
fi

[ "$failures" -eq 0 ] || exit 1
echo "program tests passed; screenshots in $artefacts"
