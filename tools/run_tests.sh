#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZOR_BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build" -DZOR_WERROR=ON ${ZOR_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
