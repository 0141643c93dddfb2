#!/usr/bin/env bash
# How long the mixer class holds the user-interface thread, with the sound
# server answering and frozen (kill -STOP). Starts its own PulseAudio server.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIX_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j2 --target sound_mixer_block_bench >/dev/null
./build-bench/bin/sound_mixer_block_bench
