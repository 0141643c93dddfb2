#!/usr/bin/env bash
# Installs what is missing, builds, and starts the screen saver. With no
# argument it runs the screen saver ("/S"); any arguments are passed on
# (./run.sh /C opens the configuration).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
ensure_packages
build_project --target quorlix-videoscr default_data
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is not set): start it from a desktop session." >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  set -- /S
fi
exec ./build/bin/quorlix-videoscr "$@"
