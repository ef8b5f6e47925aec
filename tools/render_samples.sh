#!/usr/bin/env bash
# Builds the plug-ins and ffhost (Release) and renders every plug-in library found in build/plugins/
# on the project's sample picture into out/<Plugin>.png, with a few telling variants beside it.
# ZOR_BUILD_DIR (default build) and ZOR_OUT_DIR (default out) choose other folders.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZOR_BUILD_DIR:-build}
out=${ZOR_OUT_DIR:-out}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)" --target ffhost_samples

ffhost="$build/tools/ffhost"
mkdir -p "$out"
"$ffhost" --write-sample "$out/sample.png" >/dev/null
echo "Sample picture: $out/sample.png"

# Several frames for every render: some effects build up or ease over time.
frames=30
failed=0
rendered=0

# render LIBRARY FILE [ffhost arguments...]
render() {
  local lib=$1 file=$2
  shift 2
  if "$ffhost" "$lib" --frames "$frames" --output "$out/$file" "$@" >/dev/null; then
    echo "  $out/$file"
    rendered=$((rendered + 1))
  else
    echo "  FAILED: $out/$file (ffhost $lib $*)"
    failed=$((failed + 1))
  fi
}

# has_param LIBRARY NAME: whether the plug-in has a parameter of that name.
has_param() {
  "$ffhost" "$1" --info 2>/dev/null | grep -qF "\"$2\""
}

shopt -s nullglob
libraries=("$build"/plugins/*.so "$build"/plugins/*.dll)
if [ ${#libraries[@]} -eq 0 ]; then
  echo "No plug-in libraries in $build/plugins/ yet."
  exit 0
fi

for lib in "${libraries[@]}"; do
  name=$(basename "$lib")
  name=${name%.*}
  echo "$name:"
  render "$lib" "$name.png"
  render "$lib" "$name-24bit.png" --depth 24
  if has_param "$lib" "FX Amount"; then
    render "$lib" "$name-fx-half.png" --param "FX Amount=0.5"
  fi
  case $name in
    ZorRimLights1 | ZorRimLights2 | ZorGlossy1)
      render "$lib" "$name-light-low-left.png" --param "Light X=0.15" --param "Light Y=0.85" ;;
    ZorRimLights3)
      render "$lib" "$name-offset.png" --param "OffsetX=0.8" --param "OffsetY=0.8" ;;
    ZorRelief1)
      render "$lib" "$name-direction.png" --param "Direction=0.3" ;;
    ZorCubes1)
      render "$lib" "$name-down.png" --param "Direction=1" ;;
    ZorTessela1)
      render "$lib" "$name-300-frames.png" --frames 300 ;;
    ZorTessela2 | ZorTessela3)
      render "$lib" "$name-dense.png" --param "Density=0.6" ;;
  esac
done

echo "Rendered $rendered picture(s) into $out/ from ${#libraries[@]} plug-in(s)."
if [ "$failed" -gt 0 ]; then
  echo "$failed render(s) failed." >&2
  exit 1
fi
