# Shared steps of the platform CI scripts (sourced, not run).
# shellcheck shell=bash
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
JOBS="$(nproc)"

# apt-get install of whatever of the given packages is missing (Debian 12, as root or with sudo).
ci_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  if [[ " ${missing[*]}" == *":i386"* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# The shipped plug-ins and the platform host for the machine's own 64-bit Linux: the reference
# that every other target's bytes are compared with.
ci_build_native() {
  cmake -S . -B build-ci-native -DZOR_WERROR=ON -DZOR_BUILD_TESTS=OFF -DZOR_BUILD_BENCH=OFF -DZOR_BUILD_TOOLS=OFF \
    >/dev/null
  cmake --build build-ci-native -j"$JOBS" >/dev/null
  cmake -S tests/platform/host -B build-ci-native-host >/dev/null
  cmake --build build-ci-native-host -j"$JOBS" >/dev/null
}

# The plug-in libraries a build produced, one path a line (build/plugins also holds CMake's
# folders of the same names).
ci_plugins() {
  local dir="$1" ext="$2"
  find "$dir/plugins" -maxdepth 1 -type f -name "*.$ext" | sort
}

# Fails unless the two reports are identical, showing where they part.
ci_compare_reports() {
  local reference="$1" other="$2" label="$3"
  if cmp -s "$reference" "$other"; then
    echo "$label: every answer and frame byte-identical with 64-bit Linux ($(grep -c ' #' "$reference") frames)"
  else
    echo "$label: differs from 64-bit Linux:"
    diff "$reference" "$other" | head -40
    return 1
  fi
}

# Whether this kernel runs 32-bit x86 programs itself (some virtual machines' kernels run no 32-bit
# code at all); a QEMU registered to run them does not count.
ci_runs_32bit_natively() {
  if [ -r /proc/sys/fs/binfmt_misc/qemu-i386 ] && head -1 /proc/sys/fs/binfmt_misc/qemu-i386 | grep -qx enabled; then
    return 1
  fi
  local probe
  probe="$(mktemp -d)"
  printf 'int main(void){return 0;}\n' > "$probe/p.c"
  gcc -m32 "$probe/p.c" -o "$probe/p" 2>/dev/null && "$probe/p" 2>/dev/null
  local rc=$?
  rm -rf "$probe"
  return $rc
}

