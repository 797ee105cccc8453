#!/usr/bin/env bash
# Whole-process speed of `talkisle balance`: 2,000 interviews per player (6,000 in all) over the
# shipped tables, pinned to two cores with taskset (the goal: under 10 s there), median wall
# time of 5 runs, beside one core and every core. Also checks that the figures printed are the
# same whatever the number of cores.
#   bench/balance_bench.sh [--interviews N] [--seed N] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."
interviews=2000 seed=1 runs=5
while [ $# -gt 0 ]; do
  case "$1" in
    --interviews) interviews=$2; shift ;;
    --seed) seed=$2; shift ;;
    --runs) runs=$2; shift ;;
    *) echo "balance_bench: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
game=build/talkisle
[ -x "$game" ] || { echo "balance_bench: $game not built (make build)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cores=$(nproc)
measure() {  # label, cpu list
  local walls=() start end
  for i in $(seq "$runs"); do
    start=$(date +%s.%N)
    taskset -c "$2" "$game" balance --interviews "$interviews" --seed "$seed" >"$scratch/$1.out" 2>/dev/null
    end=$(date +%s.%N)
    walls+=("$(echo "$end - $start" | bc -l)")
  done
  printf '%s\n' "${walls[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
one=$(measure one 0)
two=$(measure two 0,1)
all=$(measure all "0-$((cores - 1))")
printf 'balance, %d interviews per player (%d in all), seed %s, median of %d runs:\n' \
  "$interviews" "$((interviews * 3))" "$seed" "$runs"
printf '  1 core %.3f s, 2 cores %.3f s, %d cores %.3f s (goal: under 10 s on 2 cores)\n' \
  "$one" "$two" "$cores" "$all"
if cmp -s "$scratch/one.out" "$scratch/two.out" && cmp -s "$scratch/one.out" "$scratch/all.out"; then
  echo "  the same figures on 1, 2 and $cores cores"
else
  echo "balance_bench: the figures differ with the number of cores" >&2
  exit 1
fi
grep -E '^named a job' "$scratch/two.out" | sed 's/^/  /'
