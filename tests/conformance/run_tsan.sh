#!/usr/bin/env bash
# Builds every plug-in, the conformance suite and the thread pool's tests with clang under
# ThreadSanitizer and runs them: the pool's own tests, and the suite with instances on several host
# threads sharing one pool.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${ZOR_TSAN_BUILD_DIR:-build-tsan}
CC=clang CXX=clang++ cmake -S . -B "$build" -DZOR_SANITIZE=thread -DZOR_BUILD_BENCH=OFF -DZOR_BUILD_TOOLS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target conformance_test host_tests
# The thousands of life cycles run in the AddressSanitizer build; here they would only take time.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$build/tests/host/host_tests" --gtest_filter='Parallel.*:PoolSize.*'
GTEST_FILTER='-*ThousandsOfLifeCycles*' OMP_NUM_THREADS=4 \
  ctest --test-dir "$build" --output-on-failure -R '^conformance\.' -j2
