#!/usr/bin/env bash
# Builds and runs the copy benchmark: a 256 MiB file copied by the copy
# utilities' block copy and by cp, in turns, in one run. Fails when the block
# copy takes more than 3 times as long as cp. The file is made in the folder
# given (default: a new folder under /var/tmp, on a disk rather than in memory).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIX_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j2 --target bench_copy >/dev/null
build-bench/bin/bench_copy "$@"
