#!/usr/bin/env bash
# Installs the Debian packages Talk Isle needs, by group, and only what is missing: one line per
# group. apt's own output goes to a log that is shown only when an install fails.
#
#   scripts/install-deps.sh [GROUP...]      no group: every group but browser
#   scripts/install-deps.sh --web           the browser group too (make web-deps)
#
# `make run` asks for build and game only, so the test, benchmark and fuzzing packages never
# stand between a newcomer and playing. To add a group, add one line to PACKAGE_GROUPS and its
# name to ORDER.
set -euo pipefail

declare -A PACKAGE_GROUPS=(
  [build]="build-essential cmake ninja-build pkg-config git ccache"
  [game]="libsdl2-dev libgl-dev libgles-dev libegl-dev libgl1-mesa-dri libglm-dev nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev libstb-dev fonts-dejavu-core"
  [tests]="libgtest-dev libgmock-dev xvfb xauth python3 sox"
  [sanitizers]="clang libclang-rt-14-dev"
  [bench]="libbenchmark-dev valgrind hyperfine"
  [fuzz]="clang libclang-rt-14-dev"
  [format]="clang-format"
  # The dialogue writer's tools: `talkisle graph-data` draws with Graphviz.
  [writer-tools]="graphviz"
  # The browser build and its tests: the wasm toolchain, node for the page's tools, headless
  # Chromium, GoogleTest's sources (built with emscripten for the wasm unit suites) and
  # fontTools (the page's fonts are subset). Only `make web` and `make test-web` need them.
  [browser]="emscripten node-acorn binaryen nodejs chromium googletest python3-fonttools"
)
ORDER=(build game tests sanitizers bench fuzz format writer-tools)

wanted=("$@")
if [ "${1:-}" = "--web" ]; then wanted=("${ORDER[@]}" browser); fi
[ ${#wanted[@]} -eq 0 ] && wanted=("${ORDER[@]}")
# Some nodejs builds bring their own npm; Debian's comes as a package of its own.
for g in "${wanted[@]}"; do
  if [ "$g" = browser ] && ! command -v npm >/dev/null; then PACKAGE_GROUPS[browser]+=" npm"; fi
done
for g in "${wanted[@]}"; do
  if [ -z "${PACKAGE_GROUPS[$g]+x}" ]; then
    echo "install-deps: no package group \"$g\" (groups: ${ORDER[*]})" >&2
    exit 2
  fi
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Whether apt can run as us, or through sudo.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
can_install() {
  [ -z "$SUDO" ] && return 0
  command -v sudo >/dev/null 2>&1
}

log="${TMPDIR:-/tmp}/talkisle-install-deps.log"
updated=0
for g in "${wanted[@]}"; do
  missing=()
  for p in ${PACKAGE_GROUPS[$g]}; do installed "$p" || missing+=("$p"); done
  if [ ${#missing[@]} -eq 0 ]; then
    continue
  fi
  if ! can_install; then
    echo "install-deps: the $g packages are missing and this user can neither install them nor use sudo." >&2
    echo "install-deps: as root, run: apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "installing the $g packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ $updated -eq 0 ]; then
    if ! $SUDO apt-get update -qq >"$log" 2>&1; then
      echo "install-deps: apt-get update failed; its output:" >&2
      cat "$log" >&2
      exit 1
    fi
    updated=1
  fi
  if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
    echo "install-deps: installing the $g packages failed; apt's output:" >&2
    tail -40 "$log" >&2
    exit 1
  fi
done
