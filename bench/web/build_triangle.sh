#!/usr/bin/env bash
# Builds the one-triangle floor page into build-web-triangle/ (or $1) with Debian's emscripten,
# packaged with the game's own page so the two differ only in what the wasm does.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build-web-triangle}"
mkdir -p "$out"
NODE_PATH=/usr/share/nodejs emcc -O2 -Wall -Wextra -Werror "$root/bench/web/triangle.c" \
  -o "$out/talkisle.js" -sMODULARIZE=1 -sEXPORT_NAME=createTalkIsle \
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
bash "$root/web/package.sh" "$out"
