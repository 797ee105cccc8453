#!/usr/bin/env bash
# Boot time of the headless release build: process start to the end of the first in-game frame
# with level 1 spawned (player placed, first person copied; TALKISLE_STOP_AT_LEVEL=1 ends the run
# there), beside a program that only starts and exits (bench/empty_main.cpp), timed in turn by
# hyperfine (no shell, 3 warm-ups, 40 runs each). Goal: at most 20 ms.
# Needs the release build: cmake --preset release && cmake --build build-release
#   bench/boot_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
game=build-release/talkisle floor=build-release/bench/empty_main
for exe in "$game" "$floor"; do
  [ -x "$exe" ] || { echo "boot_bench: $exe not built (cmake --preset release && cmake --build build-release)" >&2; exit 2; }
done
runs=${1:-40}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A first start each time: the profile file is never written before the first level ends.
export XDG_DATA_HOME="$home" TALKISLE_STOP_AT_LEVEL=1
hyperfine -N --warmup 3 --runs "$runs" --export-json "$home/boot.json" \
  -n "start and exit (floor)" "$floor" \
  -n "boot to level 1" "$game --headless --prefs $home/prefs.json" >/dev/null
python3 - "$home/boot.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = results[0]
for r in results:
    print(f"{r['command']:<24} median {r['median'] * 1e3:7.2f} ms   min {r['min'] * 1e3:7.2f} ms"
          f"   max {r['max'] * 1e3:7.2f} ms   ({r['median'] / floor['median']:.1f}x the floor)")
PY
