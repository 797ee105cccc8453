#!/usr/bin/env bash
# Whole-process speed of a headless game played by the autoplay bot: eight levels with seed 3
# (the scenario test's run), median wall time of 5 runs, the simulated time and frames the run
# covered (from its trace), and simulated seconds per wall second.
#   bench/autoplay_bench.sh [--levels N] [--seed N] [--mode smart|random] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=8 seed=3 mode=smart runs=5
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=$2; shift ;;
    --seed) seed=$2; shift ;;
    --mode) mode=$2; shift ;;
    --runs) runs=$2; shift ;;
    *) echo "autoplay_bench: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
game=build/talkisle
[ -x "$game" ] || { echo "autoplay_bench: $game not built (cmake --build build)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
walls=()
for i in $(seq "$runs"); do
  rm -f "$scratch/prefs.json"
  start=$(date +%s.%N)
  "$game" --headless --autoplay="$mode" --levels "$levels" --seed "$seed" --prefs "$scratch/prefs.json" \
    --trace "$scratch/trace.jsonl" --analytics "$scratch/analytics.jsonl" >"$scratch/out" 2>"$scratch/err"
  end=$(date +%s.%N)
  walls+=("$(echo "$end - $start" | bc -l)")
done
median=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
last=$(tail -n 1 "$scratch/trace.jsonl")
simulated=$(echo "$last" | sed -E 's/.*"t":([0-9.]+).*/\1/')
frames=$(echo "$last" | sed -E 's/.*"f":([0-9]+).*/\1/')
printf 'autoplay %s, %s levels, seed %s: %d interviews, %.1f s simulated in %d frames\n' \
  "$mode" "$levels" "$seed" "$(grep -c '^result:' "$scratch/out")" "$simulated" "$frames"
printf 'wall time median of %d: %.3f s; %.0f simulated s per wall s; %.0f frames per wall s\n' \
  "$runs" "$median" "$(echo "$simulated / $median" | bc -l)" "$(echo "$frames / $median" | bc -l)"
