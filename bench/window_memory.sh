#!/usr/bin/env bash
# Peak resident memory of a window run of the game beside a bare SDL program that opens the
# same window with the same GL context attributes and swap interval (both uncapped) and only
# clears and swaps it (bench/bare_sdl.cpp). bench/window_breakdown.sh shows where the
# difference goes.
# Goal: the game at most the bare window plus 16 MB. Runs under Xvfb when no display is set.
#   bench/window_memory.sh [--frames N]     (default 1800 frames: 30 s of autoplay)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/window_common.sh
needs_display "$@"
frames=1800
[ "${1:-}" = "--frames" ] && frames=$2
needs_programs window_memory
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
export TALKISLE_UNCAPPED=1
bare_kb=$(peak "$bare" --window 540x960 --frames "$frames")
game_kb=$(peak "$game" --window 540x960 --frames "$frames" --autoplay --seed 3 \
  --prefs "$scratch/prefs.json" --analytics "$scratch/analytics.jsonl")
echo "bare SDL window: ${bare_kb} KB"
echo "game window, ${frames} frames of autoplay: ${game_kb} KB"
echo "difference: $(( (game_kb - bare_kb) / 1024 )) MB (goal: at most 16 MB)"
