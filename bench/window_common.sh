# What the window benchmarks share; sourced by each after it has gone to the checkout's root.
#   needs_display "$@"     runs the script again under a private Xvfb when no display is set
#   needs_programs NAME    stops, naming the script, unless the game and the bare window are built
game=build/talkisle bare=build/bench/bare_sdl

needs_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
  fi
}

needs_programs() {
  local exe
  for exe in "$game" "$bare"; do
    [ -x "$exe" ] || { echo "$1: $exe not built (cmake --build build)" >&2; exit 2; }
  done
}
