#!/usr/bin/env bash
# Builds every plug-in and the conformance suite with clang under ThreadSanitizer and runs the
# suite, instances on several host threads included. OpenMP's own synchronisation is made visible
# to ThreadSanitizer through LLVM's Archer tool, so only real races are reported.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${ZOR_TSAN_BUILD_DIR:-build-tsan}
archer=$(ls /usr/lib/llvm-*/lib/libarcher.so 2>/dev/null | head -n 1)
CC=clang CXX=clang++ cmake -S . -B "$build" -DZOR_SANITIZE=thread -DZOR_BUILD_BENCH=OFF -DZOR_BUILD_TOOLS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target conformance_test
# The thousands of life cycles run in the AddressSanitizer build; here they would only take time.
GTEST_FILTER='-*ThousandsOfLifeCycles*' OMP_TOOL_LIBRARIES="$archer" TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1" OMP_NUM_THREADS=4 \
  ctest --test-dir "$build" --output-on-failure -R '^conformance\.' -j2
