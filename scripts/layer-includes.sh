#!/usr/bin/env bash
# Counts the includes between the game's folders: one line "from -> to: N" per pair of
# different folders with at least one include, sorted. Reads src/ of this checkout, or the
# source folder given (e.g. a `git archive` of an older commit). With --check (make
# format-check) it prints only the includes of a layer above, engine included, and fails when
# there is one; the layers, bottom first, are those of docs/architecture.md.
#
#   scripts/layer-includes.sh            # this checkout
#   scripts/layer-includes.sh /tmp/old/src
#   scripts/layer-includes.sh --check
set -euo pipefail
if [ "${1:-}" = "--check" ]; then
  shift
  src=${1:-"$(dirname "$0")/../src"}
  layers=(platform core data services shell world game app)
  upward=0
  for ((f = 0; f < ${#layers[@]}; ++f)); do
    for ((t = f + 1; t < ${#layers[@]}; ++t)); do
      from=${layers[f]} to=${layers[t]}
      [ -d "$src/$from" ] || continue
      n=$( (grep -rhE "^#include \"$to/" "$src/$from" || true) | wc -l)
      if [ "$n" -gt 0 ]; then
        echo "$from -> $to: $n, an include of a layer above" >&2
        upward=1
      fi
    done
  done
  exit $upward
fi
src=${1:-"$(dirname "$0")/../src"}
folders=$(find "$src" -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n' | sort)
for from in $folders; do
  for to in $folders; do
    [ "$from" = "$to" ] && continue
    n=$( (grep -rhE "^#include \"$to/" "$src/$from" || true) | wc -l)
    [ "$n" -gt 0 ] && echo "$from -> $to: $n"
  done
done
