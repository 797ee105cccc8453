#!/usr/bin/env bash
# Window frame time and first-presented-frame time of the game, beside a bare SDL program that
# opens the same window and only clears and swaps it (bench/bare_sdl.cpp). Runs under Xvfb when
# no display is set (Mesa's software GL there: the figures are CPU-bound).
#   frame time             (wall time of a run of N+1 frames - that of 1 frame) / N, with vsync
#                          and pacing off (TALKISLE_UNCAPPED=1), median of 5 runs
#   first presented frame  whole-process wall time of a run that ends after its first frame
#                          (start-up, window, context, boot scene, one frame, exit), median of 5
# The game draws bench/window_scene (an island with the sea, people, cars and a UI panel);
# --game draws the shipped assets' boot scene instead.
#   bench/window_bench.sh [--game] [--frames N] [--window WxH]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/window_common.sh
needs_display "$@"
frames=600 window=540x960 data=bench/window_scene
while [ $# -gt 0 ]; do
  case "$1" in
    --game) data=assets ;;
    --frames) frames=$2; shift ;;
    --window) window=$2; shift ;;
    *) echo "window_bench: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
needs_programs window_bench
prefs=$(mktemp)
trap 'rm -f "$prefs"' EXIT

TALKISLE_UNCAPPED=1 python3 - "$game" "$bare" "$data" "$window" "$frames" "$prefs" <<'PY'
import statistics, subprocess, sys, time
game, bare, data, window, frames, prefs = sys.argv[1:]
frames = int(frames)

def command(which, n):
    if which == "bare":
        return [bare, "--window", window, "--frames", str(n)]
    return [game, "--data", data, "--prefs", prefs, "--window", window, "--frames", str(n)]

def wall(which, n):
    t = time.perf_counter()
    subprocess.run(command(which, n), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - t

print(f"window {window}, {frames} frames, uncapped")
print(f"{'':8} {'frame time':>12} {'first frame':>12}")
for which in ("bare", "game"):
    first = statistics.median(wall(which, 1) for _ in range(5))
    long = statistics.median(wall(which, frames + 1) for _ in range(5))
    per_frame = (long - first) / frames
    print(f"{which:8} {per_frame * 1e3:9.2f} ms {first * 1e3:9.1f} ms")
PY
