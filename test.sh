#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, with the
# services the tests need (a PulseAudio null sink; each end-to-end test starts
# its own Xvfb). Services started here are stopped on the way out.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
ensure_packages
build_project
. scripts/test-services.sh
trap stop_test_services EXIT
start_test_services
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 "$@"
