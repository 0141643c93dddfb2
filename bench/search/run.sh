#!/usr/bin/env bash
# Builds and runs the search benchmark: a tree of 10,000 folders and 100,000
# files made under /tmp (and removed afterwards), walked by the search
# window and by find -xdev. Fails when the window takes more than 1.5 times
# find's time, finds another set of files, or answers a click later than
# 100 ms during the walk. QT_QPA_PLATFORM=xcb with a DISPLAY runs it on X.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIX_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j2 --target bench_search >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" build-bench/bin/bench_search "$@"
