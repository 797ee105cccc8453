#!/usr/bin/env bash
# Soak: the player bot plays LEVELS levels headless (100 by default) under the address and
# undefined-behaviour sanitizers, after a short run of SHORT levels (10) as the baseline.
# Reports sanitizer errors and the peak memory of each run; fails on any sanitizer report, on
# a run that does not finish its levels, or when the long run's peak is more than 25 % above
# the short one's (memory that grows with the levels played).
# The address sanitizer's quarantine of freed memory is kept small (16 MB) so that it does not
# fill up over the long run and read as growth. SOAK_SEED picks the bot's seed (default 1).
#   bench/soak.sh [LEVELS] [SHORT] [BUILD_DIR]     (build first: cmake --build --preset sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-100}"
short="${2:-10}"
build="${3:-build-sanitize}"
exe="$build/talkisle"
if [ ! -x "$exe" ]; then
  echo "soak: $exe not found; build the sanitize preset first" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
seed="${SOAK_SEED:-1}"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=0:quarantine_size_mb=16"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=0"

status=0
declare -A peak
for n in "$short" "$levels"; do
  start=$(date +%s)
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/time -v -o "$work/time-$n" \
    "$exe" --headless --autoplay smart --seed "$seed" --levels "$n" --data assets \
    --prefs "$work/prefs-$n.json" --trace "$work/trace-$n.jsonl" >"$work/out-$n" 2>"$work/err-$n"
  rc=$?
  set -e
  seconds=$(($(date +%s) - start))
  peak[$n]=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time-$n")
  errors=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err-$n" || true)
  stored=$(grep -o '"usr_level": *[0-9-]*' "$work/prefs-$n.json" 2>/dev/null | grep -o '[0-9-]*$' || echo none)
  echo "$n levels (seed $seed): exit $rc, ${seconds} s, stored level $stored, peak RSS ${peak[$n]} KB, sanitizer reports $errors"
  if [ "$rc" -ne 0 ] || [ "$errors" -ne 0 ]; then
    status=1
    grep -m 20 -E -A 12 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err-$n" || tail -20 "$work/err-$n"
  fi
done
growth=$(awk -v a="${peak[$short]}" -v b="${peak[$levels]}" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
echo "peak RSS growth from $short to $levels levels: $growth %"
if awk -v g="$growth" 'BEGIN { exit !(g > 25) }'; then
  echo "soak: memory grows with the levels played"
  status=1
fi
exit $status
