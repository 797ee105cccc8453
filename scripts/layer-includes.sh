#!/usr/bin/env bash
# Counts the includes between the game's folders: one line "from -> to: N" per pair of
# different folders with at least one include, sorted. Reads src/ of this checkout, or the
# source folder given (e.g. a `git archive` of an older commit).
#
#   scripts/layer-includes.sh            # this checkout
#   scripts/layer-includes.sh /tmp/old/src
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
folders=$(find "$src" -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n' | sort)
for from in $folders; do
  for to in $folders; do
    [ "$from" = "$to" ] && continue
    n=$( (grep -rhE "^#include \"$to/" "$src/$from" || true) | wc -l)
    [ "$n" -gt 0 ] && echo "$from -> $to: $n"
  done
done
