#!/usr/bin/env bash
# A real Linux host: every plug-in runs inside Pd's Gem ([pix_freeframe]), headless under Xvfb, on
# the sample picture, once with its defaults and once more after parameters 1 and up were set
# (Gem cannot set parameter 0). The frames Gem saves must equal, byte for byte, what the
# command-line host (defaults) and a replay of Gem's own calls (both cases) produce.
source "$(dirname "$0")/common.sh"

echo "== gem: install"
ci_install cmake make g++ libpng-dev pkg-config puredata-core gem xvfb xauth libgl1-mesa-dri libglx-mesa0

echo "== gem: build"
cmake -S . -B build-gem -DZOR_WERROR=ON -DZOR_BUILD_TESTS=OFF -DZOR_BUILD_BENCH=OFF -DZOR_BUILD_TOOLS=ON >/dev/null
cmake --build build-gem -j"$JOBS" >/dev/null
cmake -S tests/platform/gem -B build-gem/replay >/dev/null
cmake --build build-gem/replay -j"$JOBS" >/dev/null
ffhost=build-gem/tools/ffhost
replay=build-gem/replay/zor_gem_replay
out="$ROOT/build-gem/gem-frames"
rm -rf "$out"
mkdir -p "$out"
"$ffhost" --write-sample "$out/sample.png" --size 320x240

mapfile -t plugins < <(ci_plugins build-gem so)
[ ${#plugins[@]} -gt 0 ] || { echo "no plug-ins built"; exit 1; }
failed=0
for lib in "${plugins[@]}"; do
  name="$(basename "$lib" .so)"
  dir="$out/$name"
  mkdir -p "$dir"
  # Gem numbers parameters from 1 but passes its own numbers on as the plug-in's indices: its inlet
  # k + 1 sets the plug-in's parameter k, and it drops a value equal to the one it holds for the
  # plug-in's parameter k - 1 (that parameter's default, or the value last set for it). Each
  # parameter k from 1 gets ((7k + 3) mod 11) / 10, moved on by 0.05 while it equals either.
  mapfile -t sets < <("$ffhost" "$lib" --info | awk -F'"' '
    /^ +[0-9]+ +"/ { split($3, rest, " "); def[n++] = rest[1] + 0 }
    END {
      prev = -1
      for (k = 1; k < n; k++) {
        v = ((7 * k + 3) % 11) / 10
        while (sprintf("%g", v) == sprintf("%g", def[k - 1]) || sprintf("%g", v) == sprintf("%g", prev)) {
          v += 0.05; if (v > 1) v -= 1
        }
        printf "%d=%g\n", k, v
        prev = v
      }
    }')
  bash tests/platform/gem/write_patch.sh "$name" "$out/sample.png" "$dir" "${sets[@]}" > "$dir/run.pd"

  timeout 120 xvfb-run -a pd -batch -nogui -noaudio -stderr -path "$ROOT/build-gem/plugins" \
    -path /usr/lib/pd/extra/Gem -lib Gem "$dir/run.pd" > "$dir/pd.log" 2>&1 || true
  if [ ! -s "$dir/gem-defaults.png" ] || [ ! -s "$dir/gem-params.png" ]; then
    echo "$name: Gem saved no frames"; tail -20 "$dir/pd.log"; failed=1; continue
  fi

  replay_steps=(--frame "$dir/replay-defaults.png")
  for s in "${sets[@]}"; do replay_steps+=(--set "$s"); done
  replay_steps+=(--frame "$dir/replay-params.png")
  if ! "$replay" "$lib" --input "$out/sample.png" "${replay_steps[@]}"; then
    echo "$name: replay failed"
    failed=1
    continue
  fi
  "$ffhost" "$lib" --input "$out/sample.png" --output "$dir/ffhost-defaults.png" >/dev/null ||
    { echo "$name: ffhost failed"; failed=1; continue; }

  result="ok"
  for pair in "gem-defaults ffhost-defaults" "gem-defaults replay-defaults" "gem-params replay-params"; do
    set -- $pair
    if ! why="$("$replay" --compare "$dir/$1.png" "$dir/$2.png")"; then
      result="FAILED"; failed=1
      echo "$name: $1 differs from $2: $why"
    fi
  done
  echo "$name: Gem's frames with defaults and with ${#sets[@]} parameters set: $result"
done
[ "$failed" -eq 0 ] || { echo "gem: FAILED"; exit 1; }
echo "gem: passed"
