#!/usr/bin/env bash
# Where the window's first frame and its memory go, measured with bench/probe/gl_probe.c (a shim
# loaded in front of GL and SDL that times the GL calls and reads resident memory around them).
# Runs under Xvfb when no display is set, beside two floors made by bench/bare_sdl:
#   bare SDL      the same window and GL context, cleared and swapped
#   one triangle  the same, plus the smallest shader program drawing one triangle: what drawing
#                 anything at all costs on this machine's GL
#
# First frame (median of 5 runs that end after one frame, vsync and pacing off): the start-up
# until the GL context is asked for (from the shim's start, once the dynamic loader has mapped
# the libraries), the context's creation, then the time from the context being current to the
# first swap returning, split into shader compile and link, texture and buffer upload, draws,
# the first swap, and the CPU work outside those calls (before the first frame: the renderer's
# own set-up and the boot scene's load; in it: the frame's update, layout and glyphs). The game
# runs twice: with the shipped assets (the boot scene: text on a plain background) and with
# bench/window_scene (the island of bench/window_bench.sh, every 3D program in the first frame).
#
# Memory (one run of 600 frames of autoplay with seed 3, as bench/window_memory.sh): the growth
# of resident memory inside each kind of GL call.
#
#   bench/window_breakdown.sh [--runs N] [--frames N]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/window_common.sh
needs_display "$@"
runs=5 frames=600
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift ;;
    --frames) frames=$2; shift ;;
    *) echo "window_breakdown: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
needs_programs window_breakdown
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cc -O2 -shared -fPIC -o "$scratch/gl_probe.so" bench/probe/gl_probe.c -ldl

export TALKISLE_UNCAPPED=1 GL_PROBE_SO="$scratch/gl_probe.so"
probe() {  # probe OUT COMMAND...: runs COMMAND under the shim, its table to OUT
  local out=$1; shift
  LD_PRELOAD="$GL_PROBE_SO" GL_PROBE_OUT="$out" "$@" >/dev/null 2>&1
}
game_args=(--window 540x960 --prefs "$scratch/prefs.json" --analytics "$scratch/analytics.jsonl")
probe "$scratch/memory-game" "$game" "${game_args[@]}" --frames "$frames" --autoplay --seed 3
probe "$scratch/memory-bare" "$bare" --window 540x960 --frames "$frames"
probe "$scratch/memory-triangle" "$bare" --window 540x960 --frames "$frames" --triangle

python3 - "$scratch" "$runs" "$frames" "$game" "$bare" <<'PY'
import os, re, statistics, subprocess, sys, time
scratch, runs, frames, game, bare = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]

def summary(path):
    for line in open(path):
        if line.startswith("summary "):
            return {k: float(v) for k, v in re.findall(r"(\w+)=([\d.]+)", line)}
    sys.exit(f"window_breakdown: no summary in {path}")

commands = {
    "bare": [bare, "--window", "540x960", "--frames", "1"],
    "triangle": [bare, "--window", "540x960", "--frames", "1", "--triangle"],
    "game": [game, "--window", "540x960", "--frames", "1", "--prefs", f"{scratch}/first.json",
             "--analytics", f"{scratch}/analytics.jsonl"],
}
commands["island"] = commands["game"] + ["--data", "bench/window_scene"]

def first_frame(name, i):
    # One run under the shim; "spawn" is the process start to the first frame presented.
    out = f"{scratch}/first-{name}-{i}"
    if name in ("game", "island") and os.path.exists(f"{scratch}/first.json"):
        os.remove(f"{scratch}/first.json")  # a first start every time
    env = dict(os.environ, LD_PRELOAD=os.environ["GL_PROBE_SO"], GL_PROBE_OUT=out)
    spawned = time.clock_gettime(time.CLOCK_MONOTONIC) * 1e3
    subprocess.run(commands[name], env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    s = summary(out)
    s["spawn"] = s["presented"] - spawned
    return s

names = ("bare", "triangle", "game", "island")
samples = {n: [] for n in names}
for i in range(runs):
    for n in names:  # in turn, so a change in the machine's load touches all three alike
        samples[n].append(first_frame(n, i))
parts = [("spawn", "process start to the first frame presented"),
         ("before", "start-up until the GL context is asked for"),
         ("context", "GL context creation"),
         ("compile", "shader compile and link"), ("upload", "texture and buffer upload"),
         ("draw", "draws"), ("swap", "first swap"),
         ("setup", "CPU before the first frame (set-up, scene load)"),
         ("frame", "CPU in the first frame (update, layout, glyphs)"),
         ("total", "context current to first swap returned")]
med = {n: {k: statistics.median(s[k] for s in samples[n]) for k, _ in parts} for n in names}
print(f"first frame, ms, median of {runs} runs".ljust(50)
      + "bare SDL  one triangle  game, boot  game, island")
for key, label in parts:
    if key == "compile":
        print("  then, from the context being current:")
    print(f"  {label:48}" + "".join(f"{med[n][key]:{w}.2f}" for n, w in zip(names, (8, 14, 12, 14))))
for n in ("game", "island"):
    print(f"  {'game, ' + ('boot' if n == 'game' else 'island')} less one triangle, context to "
          f"first swap: {med[n]['total'] - med['triangle']['total']:.2f} ms")

print(f"\nresident memory, {frames} frames (game: autoplay, seed 3)")
peaks = {n: summary(f"{scratch}/memory-{n}")["peak"] for n in ("bare", "triangle", "game")}
print(f"  peak: bare SDL {peaks['bare'] / 1024:.1f} MB, one triangle {peaks['triangle'] / 1024:.1f} MB,"
      f" game {peaks['game'] / 1024:.1f} MB")
print(f"  game less bare SDL {(peaks['game'] - peaks['bare']) / 1024:.1f} MB, "
      f"less one triangle {(peaks['game'] - peaks['triangle']) / 1024:.1f} MB")
print("  growth inside the game's GL calls (KB):")
for line in open(f"{scratch}/memory-game"):
    if line.startswith(("resident", "peak raised")):
        print("  " + line.rstrip())
    elif line[:1].isalpha() and not line.startswith(("call ", "summary", "peak", "context")) \
            and not line.startswith(" "):
        fields = line.rsplit(None, 3)
        if len(fields) == 4 and fields[2].lstrip("-").isdigit() and abs(int(fields[2])) >= 64:
            print(f"    {fields[0]:44} {int(fields[2]):8d}   ({fields[1]} calls)")
PY
