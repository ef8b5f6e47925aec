#!/usr/bin/env bash
# Builds the plugMain fuzz targets with clang and runs each for a bounded time, starting from the
# seed corpus kept in the repo. Exits non-zero on the first crash, leak or sanitizer report.
#   tests/fuzz/run_fuzz.sh [seconds per plug-in]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
build=${ZOR_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DZOR_FUZZ=ON -DZOR_SANITIZE=fuzzer-no-link,address,undefined \
  -DZOR_BUILD_BENCH=OFF -DZOR_BUILD_TOOLS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_plugins
total=0
for target in "$build"/tests/fuzz/fuzz_*; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/* "$corpus"/ 2>/dev/null || true
  log="$build/$name.log"
  echo "== $name for ${seconds}s"
  if ! OMP_NUM_THREADS=2 "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=4096 \
      -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    exit 1
  fi
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  echo "   $runs executions"
  total=$((total + ${runs:-0}))
done
echo "fuzzing: $total executions in all, no finding"
