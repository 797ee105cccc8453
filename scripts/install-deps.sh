#!/usr/bin/env bash
# Installs every Debian package Talk Isle needs to build, test, run and benchmark.
# Safe to run again: it only installs what is missing.
# `install-deps.sh --web` also installs the browser build's and browser tests' group.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev clang-format
  libsdl2-dev libgl-dev libgles-dev libegl-dev libgl1-mesa-dri
  libglm-dev nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev libstb-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3 valgrind hyperfine
)

# Browser tests: the wasm toolchain, node and npm for the page's tools, and headless Chromium.
# `make run` and `make test` do not need these; `make web` and `make test-web` do.
WEB_PACKAGES=(emscripten node-acorn binaryen nodejs chromium)
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=("${WEB_PACKAGES[@]}")
  # Some nodejs builds bring their own npm; Debian's comes as a package of its own.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
