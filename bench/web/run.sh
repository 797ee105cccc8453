#!/usr/bin/env bash
# The browser build's figures, measured side by side in one run (make bench-web): the download as
# the server sends it, navigation to the first frame against the one-triangle floor page, the
# game's own time per frame on a level with 8 people, and the wasm heap over 20 levels.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build-web}"
bash bench/web/build_triangle.sh build-web-triangle >/dev/null
node --version | sed 's/^/node /'
chromium --version 2>/dev/null || true
node bench/web/page_bench.mjs download --build "$build"
node bench/web/page_bench.mjs first-frame --build "$build" --floor build-web-triangle
node bench/web/page_bench.mjs frame --build "$build" --people 8
node bench/web/page_bench.mjs memory --build "$build" --levels 20
