#!/usr/bin/env bash
# The player control against plain mpv. Under one Xvfb (1024x768), plays a
# 640x480 MPEG-1 clip of 20 s with sound, in turn, in the player control at the
# clip's own size (quorlix-playerbench, a window of its own at 0,0) and with
# `mpv --no-config --vo=x11` (a window of the same size at 0,0), several times,
# and prints each run's CPU seconds, peak memory and dropped frames, and the
# ratio of the player's CPU time to mpv's.
#
#   bench/player/run.sh [--rounds N] [--sound]
#
# --sound plays through a private PulseAudio server with a null sink; without
# it there is no sound output (as on a machine without a sound card), and both
# players time the video by the clock.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh

rounds=3
sound=0
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --sound) sound=1; shift ;;
    *) echo "usage: $0 [--rounds N] [--sound]" >&2; exit 2 ;;
  esac
done

ensure_packages mpv time
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIX_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target quorlix-playerbench >/dev/null
bench=$PWD/build-bench/bin/quorlix-playerbench

work=$(mktemp -d /tmp/quorlix-bench-player.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ "$sound" = 1 ]; then
    XDG_RUNTIME_DIR="$work/runtime" pulseaudio --kill 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

clip=$work/clip.mpg
ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc2=size=640x480:rate=25:duration=20" \
  -f lavfi -i "sine=frequency=440:duration=20" \
  -c:v mpeg1video -q:v 4 -c:a mp2 -b:a 128k -shortest -f mpeg "$clip"

# mpv reports its dropped frames through a small script.
cat > "$work/drops.lua" <<'EOF'
local vo, dec = 0, 0
mp.observe_property("frame-drop-count", "number", function(_, v) if v then vo = v end end)
mp.observe_property("decoder-frame-drop-count", "number", function(_, v) if v then dec = v end end)
mp.register_event("shutdown", function() io.stdout:write(string.format("dropped=%d\n", vo + dec)) end)
EOF

display=""
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
if [ "$sound" = 1 ]; then
  pulseaudio -D -n --exit-idle-time=-1 --disallow-exit \
    --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix \
    --log-target=file:"$work/pulse.log" 2>/dev/null
  for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
fi

# Runs one player; prints "cpu_seconds peak_kib dropped wall_seconds". mpv ends
# with status 2 when it found no sound output, so the status is not checked;
# a run that did not report its dropped frames did not play to the end.
measure() {
  local out=$work/out times=$work/times
  /usr/bin/time -f "%U %S %M %e" -o "$times" "$@" >"$out" 2>/dev/null || true
  local user sys peak elapsed dropped
  read -r user sys peak elapsed < <(tail -1 "$times")
  dropped=$(sed -n 's/.*dropped=\([0-9]*\).*/\1/p' "$out" | tail -1)
  if [ -z "$dropped" ]; then
    echo "did not play to the end: $*" >&2
    exit 1
  fi
  echo "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') $peak $dropped $elapsed"
}

printf '%-6s %-8s %10s %12s %8s %9s\n' round player cpu_s peak_MiB dropped wall_s
total_ours=0; total_mpv=0
for r in $(seq 1 "$rounds"); do
  result=$(measure "$bench" --size clip "$clip") || exit 1
  read -r cpu peak dropped wall <<<"$result"
  printf '%-6s %-8s %10.2f %12.1f %8s %9.2f\n' "$r" player "$cpu" "$(awk -v p="$peak" 'BEGIN { print p / 1024 }')" "$dropped" "$wall"
  total_ours=$(awk -v t="$total_ours" -v c="$cpu" 'BEGIN { print t + c }')
  result=$(measure mpv --no-config --vo=x11 --geometry=+0+0 --script="$work/drops.lua" "$clip") || exit 1
  read -r cpu peak dropped wall <<<"$result"
  printf '%-6s %-8s %10.2f %12.1f %8s %9.2f\n' "$r" mpv "$cpu" "$(awk -v p="$peak" 'BEGIN { print p / 1024 }')" "$dropped" "$wall"
  total_mpv=$(awk -v t="$total_mpv" -v c="$cpu" 'BEGIN { print t + c }')
done
printf 'CPU time, player / mpv, over %d rounds: %.2f\n' "$rounds" "$(awk -v a="$total_ours" -v b="$total_mpv" 'BEGIN { print a / b }')"
