#!/usr/bin/env bash
# 32-bit Windows: cross-builds every plug-in with the i686 mingw-w64 compiler into a self-contained
# DLL, checks its export and import tables, and runs the platform host on them: the Windows build
# of the host under Wine where this kernel runs 32-bit code; elsewhere (virtual machines whose
# kernel runs no 32-bit code, where Wine cannot start) the host's own PE loader under QEMU's
# user-mode emulation. Either way the report must equal 64-bit Linux's byte for byte.
source "$(dirname "$0")/common.sh"

echo "== windows: install"
ci_install cmake make g++ g++-multilib g++-mingw-w64-i686-posix binutils-mingw-w64-i686

echo "== windows: build"
ci_build_native
toolchain="$ROOT/cmake/toolchain-i686-w64-mingw32.cmake"
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DZOR_WERROR=ON -DZOR_BUILD_TESTS=OFF -DZOR_BUILD_BENCH=OFF -DZOR_BUILD_TOOLS=OFF >/dev/null
cmake --build build-win32 -j"$JOBS" >/dev/null
cmake -S tests/platform/host -B build-win32-host -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake --build build-win32-host -j"$JOBS" >/dev/null

mapfile -t plugins < <(ci_plugins build-win32 dll)
mapfile -t native < <(ci_plugins build-ci-native so)
[ ${#plugins[@]} -gt 0 ] || { echo "no plug-ins built"; exit 1; }
[ ${#plugins[@]} -eq ${#native[@]} ] || { echo "native and Windows builds differ in plug-ins"; exit 1; }

echo "== windows: export and import tables"
# Only DLLs that every Windows installation has; no runtime DLL of the compiler.
system_dlls=" kernel32.dll user32.dll msvcrt.dll "
for lib in "${plugins[@]}"; do
  table="$(i686-w64-mingw32-objdump -p "$lib")"
  grep -q '^Magic.*010b' <<<"$table" || { echo "$lib is not a 32-bit DLL"; exit 1; }
  exports="$(awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^\t\[/{print $NF} t&&/^$/{t=0}' <<<"$table" |
    tr '\n' ' ')"
  [ "$exports" = "plugMain " ] || { echo "$lib exports: $exports"; exit 1; }
  for dll in $(awk '/DLL Name:/{print tolower($3)}' <<<"$table"); do
    [[ "$system_dlls" == *" $dll "* ]] || { echo "$lib imports $dll"; exit 1; }
  done
done
imports="$(i686-w64-mingw32-objdump -p "${plugins[0]}" | awk '/DLL Name:/{printf " %s", $3}')"
echo "${#plugins[@]} DLLs, each exporting plugMain alone and importing only:$imports"

if ci_runs_32bit_natively; then
  echo "== windows: run under Wine"
  ci_install wine wine32:i386
  export WINEPREFIX="$ROOT/build-win32/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY  # no window system: a message box must return at once, not wait for a click
  wine_stop() { wineserver -k 2>/dev/null || true; }
  trap wine_stop EXIT
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 600 wine wineboot --init >build-win32/wineboot.log 2>&1 || true
    wineserver -w || true
  fi
  timeout 600 wine build-win32-host/zor_platform_host.exe --report build-win32/platform.report "${plugins[@]}" \
    2>build-win32/platform.log || { tail -30 build-win32/platform.log; exit 1; }
else
  echo "== windows: run in the platform host's PE loader (this kernel runs no 32-bit code, so no Wine)"
  ci_install qemu-user-static
  cmake -S tests/platform/pe -B build-win32-pe -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-linux-i386.cmake" \
    >/dev/null
  cmake --build build-win32-pe -j"$JOBS" >/dev/null
  timeout 600 qemu-i386-static -cpu max build-win32-pe/zor_pe_host --report build-win32/platform.report \
    "${plugins[@]}" \
    2>build-win32/platform.log || { tail -30 build-win32/platform.log; exit 1; }
fi
tr -d '\r' < build-win32/platform.log | grep -v -e '^Zor_Multi' -e '^\[message box\]' || true
build-ci-native-host/zor_platform_host --report build-ci-native/platform.report "${native[@]}" \
  2>build-ci-native/platform.log ||
  { cat build-ci-native/platform.log; exit 1; }
ci_compare_reports build-ci-native/platform.report <(tr -d '\r' < build-win32/platform.report) "windows"
echo "windows: passed"
