#!/usr/bin/env bash
# The one-fourth floating screen drawn inside a host's 1024x768 window
# ("-window-id", as XScreenSaver starts a display mode) beside the same
# screen under "/S", on one Xvfb of 1024x768: CPU seconds (user + system) of
# the whole program for a run of N seconds, ended by SIGTERM as a host ends
# it. The window case must not cost more; the last line says whether it did
# (5 % of the "/S" figure is taken as noise).
# Usage: bench/hosted/run.sh [--seconds N] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh

seconds=60
rounds=3
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--rounds N]" >&2; exit 2 ;;
  esac
done

ensure_packages time
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIX_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target quorlix-videoscr quorlix-benchhost default_data >/dev/null
bin=$PWD/build-bench/bin

work=$(mktemp -d /tmp/quorlix-bench-hosted.XXXXXX)
xvfb_pid=""
host_pid=""
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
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

# The host's window covers the screen, so both runs draw the same picture.
mkfifo "$work/host-in"
"$bin/quorlix-benchhost" 1024 768 0 0 < "$work/host-in" > "$work/host-out" &
host_pid=$!
exec 4> "$work/host-in"
for _ in $(seq 50); do [ -s "$work/host-out" ] && break; sleep 0.1; done
window=$(head -n 1 "$work/host-out")

settings() {
  printf '[Quorlix_7Day_KLMW10150]\nVideoFile=%s\nOneFourthScreenDisplayMode=True\nMovingMovieSpeed=1\nGradOn=1\n' \
    "$clip" > "$XDG_CONFIG_HOME/quorlix/quorlix.ini"
}

# CPU seconds of one run, ended by SIGTERM after $seconds, and how bright the
# screen was halfway (0: nothing drawn).
measure() {
  settings
  ( sleep $((seconds / 2)); import -window root "$work/shot.png" 2>/dev/null ) &
  local shooter=$!
  /usr/bin/time -f "%U %S" -o "$work/time.txt" timeout -s TERM "$seconds" "$bin/quorlix-videoscr" "$@" \
    > /dev/null 2>&1 || true
  wait "$shooter" || true
  local mean
  mean=$(/usr/bin/convert "$work/shot.png" -format "%[fx:mean]" info: 2>/dev/null || echo 0)
  # GNU time puts a line about timeout's own status first.
  tail -n 1 "$work/time.txt" | awk -v m="$mean" '{ printf "%.2f %.3f\n", $1 + $2, m }'
}

echo "== one-fourth floating screen at speed 1, gradient on, $seconds s, $rounds rounds"
total_screen=0
total_window=0
for r in $(seq "$rounds"); do
  read -r screen_cpu screen_mean < <(measure /S)
  read -r window_cpu window_mean < <(measure -window-id "$window")
  echo "round $r: /S cpu_s=$screen_cpu (screen mean $screen_mean)   -window-id cpu_s=$window_cpu (screen mean $window_mean)"
  total_screen=$(awk -v a="$total_screen" -v b="$screen_cpu" 'BEGIN { print a + b }')
  total_window=$(awk -v a="$total_window" -v b="$window_cpu" 'BEGIN { print a + b }')
done
awk -v s="$total_screen" -v w="$total_window" -v n="$rounds" 'BEGIN {
  screen = s / n
  window = w / n
  share = s > 0 ? 100 * w / s : 0
  printf "mean: /S %.2f s, inside the window %.2f s (%.0f %%)\n", screen, window, share
  if (w > s * 1.05) { print "the window case costs more"; exit 1 }
  print "the window case costs no more"
}'
