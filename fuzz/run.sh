#!/usr/bin/env bash
# Runs every fuzzer of build-fuzz/fuzz/ for FUZZ_SECONDS each (default 60), seeded from the
# small committed corpus under fuzz/corpus/<name>/ and from the game's own files where they
# fit. The growing working corpus stays in build-fuzz/corpus/<name>/; crashes land in
# build-fuzz/ and each one becomes a case in the regression tests. Names given as arguments
# (fuzz/run.sh csv settings) run only those fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
declare -A seeds=(
  [templates]="assets/templates assets/scenes"
  [settings]=""
  [csv]="assets/Data"
  [value_parse]=""
  [actions]=""
  [font]=""
)
# Inputs longer than the default 64 KB: deep template trees.
declare -A max_len=([templates]=1048576)
status=0
targets=("$@")
[ ${#targets[@]} -eq 0 ] && for exe in build-fuzz/fuzz/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
for name in "${targets[@]}"; do
  exe="build-fuzz/fuzz/fuzz_$name"
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  extra=()
  [ -d "fuzz/corpus/$name" ] && extra+=("fuzz/corpus/$name")
  for d in ${seeds[$name]:-}; do [ -d "$d" ] && extra+=("$d"); done
  echo "== $name for ${seconds}s"
  if ! "$exe" -max_total_time="$seconds" -max_len="${max_len[$name]:-65536}" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build-fuzz/$name-" "$corpus" "${extra[@]}" 2>"build-fuzz/$name.log"; then
    echo "fuzz_$name failed: see build-fuzz/$name.log"; tail -30 "build-fuzz/$name.log"; status=1
  else
    tail -1 "build-fuzz/$name.log"
  fi
done
exit $status
