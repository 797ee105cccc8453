#!/usr/bin/env bash
# Runs every Google Benchmark suite built under build/bench/ and the whole-process benchmark
# scripts beside this file. Figures and the commands that reproduce them: docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
for exe in build/bench/*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  [ "$(basename "$exe")" = bare_sdl ] && continue  # the window benchmark's floor, not a suite
  echo "== $exe"
  "$exe" --benchmark_min_time=0.2
done
for script in bench/*.sh; do
  [ "$script" = "bench/run.sh" ] && continue
  [ "$script" = "bench/soak.sh" ] && continue  # a long sanitizer run of its own
  echo "== $script"
  bash "$script"
done
