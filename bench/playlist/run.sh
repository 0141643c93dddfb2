#!/usr/bin/env bash
# Builds and runs the playlist benchmark: loading playlist files of 1,000 and
# 32,767 entries into the hidden editor and saving them back. Fails when the
# larger list takes more than 40 times as long as the smaller one.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIX_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j2 --target bench_playlist >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" build-bench/bin/bench_playlist "$@"
