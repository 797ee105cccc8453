#!/usr/bin/env bash
# Turns an emscripten build folder into the installable page: `bash web/package.sh build-web`.
# The work is in package.mjs beside this file (node ships with emscripten).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: bash web/package.sh BUILD_DIR" >&2
  exit 2
fi
exec node "$(dirname "$0")/package.mjs" "$1"
