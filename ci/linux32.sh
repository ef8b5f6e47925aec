#!/usr/bin/env bash
# 32-bit Linux: builds every plug-in with g++ -m32 (SSE2 arithmetic), checks each library exports
# plugMain alone, and runs the platform host on them; the report must equal 64-bit Linux's byte
# for byte.
source "$(dirname "$0")/common.sh"

echo "== linux32: install"
ci_install cmake make g++ g++-multilib
runner=()
if ! ci_runs_32bit_natively; then
  echo "this kernel runs no 32-bit programs: using QEMU user-mode emulation"
  ci_install qemu-user-static
  runner=(qemu-i386-static -cpu max)
fi

echo "== linux32: build"
ci_build_native
cmake -S . -B build-linux32 -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-linux-i386.cmake" \
  -DZOR_WERROR=ON -DZOR_BUILD_TESTS=OFF -DZOR_BUILD_BENCH=OFF -DZOR_BUILD_TOOLS=OFF >/dev/null
cmake --build build-linux32 -j"$JOBS" >/dev/null
cmake -S tests/platform/host -B build-linux32-host \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-linux-i386.cmake" >/dev/null
cmake --build build-linux32-host -j"$JOBS" >/dev/null
# Every plug-in object compiled for SSE2 arithmetic (a generated source in each plug-in also stops
# the build otherwise).
flags="$(grep -rh '^CXX_FLAGS' build-linux32/plugins --include=flags.make | sort -u)"
if grep -v -q -e '-msse2 -mfpmath=sse' <<<"$flags"; then
  echo "32-bit objects without SSE2 arithmetic: $flags"
  exit 1
fi
echo "32-bit compile flags: $flags"

mapfile -t plugins < <(ci_plugins build-linux32 so)
mapfile -t native < <(ci_plugins build-ci-native so)
[ ${#plugins[@]} -gt 0 ] || { echo "no plug-ins built"; exit 1; }
[ ${#plugins[@]} -eq ${#native[@]} ] || { echo "native and 32-bit builds differ in plug-ins"; exit 1; }

echo "== linux32: exports"
for lib in "${plugins[@]}"; do
  grep -q '^ELF 32-bit' <<<"$(file -b "$lib")" || { echo "$lib is not a 32-bit library"; exit 1; }
  exports="$(nm -D --defined-only "$lib" | awk '{print $3}' | sort -u | tr '\n' ' ')"
  [ "$exports" = "plugMain " ] || { echo "$lib exports: $exports"; exit 1; }
done
echo "${#plugins[@]} libraries, each exporting plugMain alone"

echo "== linux32: run"
build-ci-native-host/zor_platform_host --report build-ci-native/platform.report "${native[@]}" \
  2>build-ci-native/platform.log ||
  { cat build-ci-native/platform.log; exit 1; }
"${runner[@]}" build-linux32-host/zor_platform_host --report build-linux32/platform.report "${plugins[@]}" \
  2>build-linux32/platform.log ||
  { cat build-linux32/platform.log; exit 1; }
grep -v '^Zor_Multi' build-linux32/platform.log || true
ci_compare_reports build-ci-native/platform.report build-linux32/platform.report "linux32"
echo "linux32: passed"
