#!/usr/bin/env bash
# The screen saver beside plain mpv, under one Xvfb at 1024x768:
#  1. time from the start of "/S" to the first video frame on screen, and from
#     a click to the process's exit, beside `mpv --no-config --fs` starting the
#     same clip and quitting on a key;
#  2. CPU seconds for a run of the stationary screen with the gradient at a
#     1 s interval, beside mpv playing the same clip at the same size;
#  3. CPU seconds for a run of the one-fourth floating screen at
#     "MovingMovieSpeed" 1 with the gradient on, beside mpv at that size.
# Usage: bench/screensaver/run.sh [--seconds N] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh

seconds=60
rounds=5
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--rounds N]" >&2; exit 2 ;;
  esac
done

ensure_packages mpv time
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIX_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target quorlix-videoscr quorlix-xprobe quorlix-screenbench default_data >/dev/null
bin=$PWD/build-bench/bin

work=$(mktemp -d /tmp/quorlix-bench-saver.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
read -r -t 10 number <&3
export DISPLAY=":$number"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/quorlix" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

clip=$work/clip.mpg
ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc2=size=320x240:rate=25:duration=20" -f lavfi -i "sine=frequency=440:duration=20" \
  -c:v mpeg1video -q:v 4 -c:a mp2 -b:a 128k -shortest -f mpeg "$clip"

cat > "$work/drops.lua" <<'LUA'
local vo, dec = 0, 0
mp.observe_property("frame-drop-count", "number", function(_, v) if v then vo = v end end)
mp.observe_property("decoder-frame-drop-count", "number", function(_, v) if v then dec = v end end)
mp.register_event("shutdown", function() io.stdout:write(string.format("dropped=%d\n", vo + dec)); io.stdout:flush() end)
LUA

settings() {
  printf '[Quorlix_7Day_KLMW10150]\nVideoFile=%s\n' "$clip" > "$XDG_CONFIG_HOME/quorlix/quorlix.ini"
  printf '%s\n' "$@" >> "$XDG_CONFIG_HOME/quorlix/quorlix.ini"
}

# CPU seconds (user + system) and peak memory of a command, from GNU time.
measure() {
  /usr/bin/time -f "cpu=%U+%S peak_kb=%M" -o "$work/time.txt" "$@" > "$work/out.txt" 2>/dev/null || true
  local cpu
  cpu=$(sed -n 's/.*cpu=\([0-9.]*\)+\([0-9.]*\).*/\1 \2/p' "$work/time.txt" | awk '{printf "%.2f", $1 + $2}')
  echo "cpu_s=$cpu $(sed -n 's/.*\(peak_kb=[0-9]*\).*/\1/p' "$work/time.txt") $(tr '\n' ' ' < "$work/out.txt")"
}

echo "== start-up and exit (ms), $rounds rounds"
settings "SmallMovingFramesMode=False" "GradOn=0"
xdotool mousemove 512 384
for r in $(seq "$rounds"); do
  # "xdotool click" sleeps 100 ms between press and release; mousedown/mouseup does not.
  echo "saver: $("$bin/quorlix-xprobe" 512 384 xdotool mousedown 1 mouseup 1 -- "$bin/quorlix-videoscr" /S 2>/dev/null)"
  # mpv's default output here (sdl) does not cover the screen under a bare X server; x11 does.
  echo "mpv:   $("$bin/quorlix-xprobe" 512 384 xdotool key q -- mpv --no-config --vo=x11 --fs --really-quiet "$clip" 2>/dev/null)"
done

echo "== stationary screen, gradient every second, $seconds s"
settings "SmallMovingFramesMode=False" "GradOn=1" "FireGradInterval=1000"
echo "saver: $(measure "$bin/quorlix-screenbench" "$seconds")"
echo "mpv:   $(measure timeout -s INT "$seconds" mpv --no-config --vo=x11 --no-border --geometry=640x480+150+150 \
  --loop-file=inf --really-quiet --script="$work/drops.lua" "$clip")"

echo "== one-fourth floating screen at speed 1, gradient on, $seconds s"
settings "OneFourthScreenDisplayMode=True" "MovingMovieSpeed=1" "GradOn=1"
echo "saver: $(measure "$bin/quorlix-screenbench" "$seconds")"
echo "mpv:   $(measure timeout -s INT "$seconds" mpv --no-config --vo=x11 --no-border --geometry=512x384+0+0 \
  --loop-file=inf --really-quiet --script="$work/drops.lua" "$clip")"
