#!/usr/bin/env bash
# The password lock's cost as a user sees it, under one Xvfb at 1024x768,
# on the stationary screen: time from the start of "/S" to the first video
# frame, and from a click to the program's end, in three runs:
#   off       the password off
#   on        the password on: the guard process runs (the time to type the
#             password is left out; the dialog and the PAM check are in)
#   no-guard  the password on with the guard program made unusable, so the
#             screen saver locks on its own as it did before the guard
# All run as the PAM test user, so this needs root (scripts/test-services.sh
# makes the user). The last line says whether the guard stays within 50 ms:
# first frame "on" against "off", click to exit "on" against "no-guard"
# (medians; against "off" the click also pays for the dialog and PAM).
# Usage: sudo bench/lock/run.sh [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh
. scripts/test-services.sh

rounds=7
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: $0 [--rounds N]" >&2; exit 2 ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "run it as root: it makes the PAM test user" >&2
  exit 2
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIX_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target quorlix-videoscr quorlix-guard quorlix-lockprobe >/dev/null
bin=$PWD/build-bench/bin

work=$(mktemp -d /tmp/quorlix-bench-lock.XXXXXX)
chmod 755 "$work"
xvfb_pid=""
cleanup() {
  chmod a+x "$bin/quorlix-guard" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  stop_pam
  rm -rf "$work"
}
trap cleanup EXIT
start_pam
user=$QUORLIX_TEST_PAM_USER

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
read -r -t 10 number <&3
export DISPLAY=":$number"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime HOME=$work
mkdir -p "$XDG_CONFIG_HOME/quorlix" "$XDG_DATA_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

clip=$work/clip.mpg
ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc2=size=320x240:rate=25:duration=20" -c:v mpeg1video -q:v 4 -f mpeg "$clip"
printf '[Quorlix_7Day_KLMW10150]\nVideoFile=%s\nSmallMovingFramesMode=False\nGradOn=0\n' "$clip" \
  > "$XDG_CONFIG_HOME/quorlix/quorlix.ini"
registry=$XDG_CONFIG_HOME/quorlix/hostregistry.reg
chown -R "$user" "$work"

password() { # on | off
  printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"ScreenSaveUsePassword"=dword:%08x\n' \
    "$([ "$1" = on ] && echo 1 || echo 0)" > "$registry"
  chown "$user" "$registry"
}


xdotool mousemove 512 384
: > "$work/off.txt"; : > "$work/on.txt"; : > "$work/no-guard.txt"
echo "== start to first frame, click to exit (ms), $rounds rounds"
for r in $(seq "$rounds"); do
  password off
  line=$("$bin/quorlix-lockprobe" 512 384 -- setpriv --reuid="$user" --regid="$user" --init-groups \
    "$bin/quorlix-videoscr" /S 2>/dev/null)
  echo "off:      $line"; echo "$line" >> "$work/off.txt"
  password on
  line=$("$bin/quorlix-lockprobe" 512 384 "$QUORLIX_TEST_PAM_PASSWORD" -- setpriv --reuid="$user" \
    --regid="$user" --init-groups "$bin/quorlix-videoscr" /S 2>/dev/null)
  echo "on:       $line"; echo "$line" >> "$work/on.txt"
  chmod a-x "$bin/quorlix-guard"
  line=$("$bin/quorlix-lockprobe" 512 384 "$QUORLIX_TEST_PAM_PASSWORD" -- setpriv --reuid="$user" \
    --regid="$user" --init-groups "$bin/quorlix-videoscr" /S 2>/dev/null)
  chmod a+x "$bin/quorlix-guard"
  echo "no-guard: $line"; echo "$line" >> "$work/no-guard.txt"
done

median() { # file field
  sed -n "s/.*$2=\([0-9-]*\).*/\1/p" "$1" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
off_first=$(median "$work/off.txt" first_frame_ms); on_first=$(median "$work/on.txt" first_frame_ms)
bare_first=$(median "$work/no-guard.txt" first_frame_ms)
off_exit=$(median "$work/off.txt" click_to_exit_ms); on_exit=$(median "$work/on.txt" click_to_exit_ms)
bare_exit=$(median "$work/no-guard.txt" click_to_exit_ms)
echo "medians: first frame off=$off_first on=$on_first no-guard=$bare_first;" \
  "click to exit off=$off_exit on=$on_exit no-guard=$bare_exit"
if [ $((on_first - off_first)) -le 50 ] && [ $((on_exit - bare_exit)) -le 50 ]; then
  echo "within 50 ms: yes"
else
  echo "within 50 ms: no"
fi
