#!/usr/bin/env bash
# How long the mixer class holds the user-interface thread, with the sound
# server answering and frozen (kill -STOP). Starts its own PulseAudio server.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target sound_mixer_block_bench
./build/bin/sound_mixer_block_bench
