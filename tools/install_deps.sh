#!/usr/bin/env bash
# Installs the build and test dependencies with apt-get (Debian 12), only what is missing. Boost
# (headers) and frei0r-plugins are yardsticks of the benchmarks only: Boost.Polygon beside the
# Voronoi builder, frei0r's emboss filter beside the Voronoi plug-ins.
set -euo pipefail
packages=(cmake g++ make binutils libgtest-dev libgmock-dev libbenchmark-dev libpng-dev pkg-config
          clang libclang-rt-14-dev libboost-dev frei0r-plugins)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
    "${missing[@]}"
fi
