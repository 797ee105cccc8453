#!/usr/bin/env bash
# Memory and simulation speed of the headless autoplay run, release build:
#   peak resident memory of `talkisle --headless --autoplay --levels 8 --seed 3`
#     (/usr/bin/time -v, maximum resident set size)                     goal: at most 16 MB
#   growth over a 100-level soak (--levels 100, same seed): resident memory read from
#     /proc/PID/status each time a level opens, from the 10th level on   goal: under 1 MB
#   simulation speed: simulated seconds (the last event of a traced run of the same seed; the
#     fixed step makes the run the same with or without the trace) per wall second of an
#     untraced run                                                       goal: at least 500x
# Needs the release build: cmake --preset release && cmake --build build-release
#   bench/memory_bench.sh [SOAK_LEVELS]
set -euo pipefail
cd "$(dirname "$0")/.."
game=build-release/talkisle
[ -x "$game" ] || { echo "memory_bench: $game not built (cmake --preset release && cmake --build build-release)" >&2; exit 2; }
soak=${1:-100}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home"

python3 - "$game" "$home" "$soak" <<'PY'
import json, os, re, subprocess, sys, time
game, home, soak = sys.argv[1], sys.argv[2], int(sys.argv[3])

def run(levels, tag, trace=False):
    """One autoplay run from a first start: (peak kB, wall s, [(level line, rss kB)])."""
    prefs = os.path.join(home, f"{tag}.prefs")
    timing = os.path.join(home, f"{tag}.time")
    cmd = ["/usr/bin/time", "-v", "-o", timing, game, "--headless", "--autoplay",
           "--levels", str(levels), "--seed", "3", "--prefs", prefs,
           "--analytics", os.path.join(home, f"{tag}.analytics")]
    if trace:
        cmd += ["--trace", os.path.join(home, f"{tag}.trace")]
    start = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    child = None
    samples = []
    for line in p.stdout:
        if not line.startswith("level "):
            continue
        if child is None:
            with open(f"/proc/{p.pid}/task/{p.pid}/children") as f:
                child = int(f.read().split()[0])
        with open(f"/proc/{child}/status") as f:
            rss = int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))
        samples.append((line.strip(), rss))
    p.wait()
    wall = time.perf_counter() - start
    text = open(timing).read()
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
    user_sys = sum(float(x) for x in re.findall(r"(?:User|System) time \(seconds\): ([\d.]+)", text))
    return peak, wall, user_sys, samples

def simulated_seconds(tag):
    last = None
    with open(os.path.join(home, f"{tag}.trace")) as f:
        for line in f:
            last = line
    return json.loads(last)["t"]

run(8, "warm")  # page cache
peak8, wall8, cpu8, _ = run(8, "eight")
run(8, "traced", trace=True)
sim8 = simulated_seconds("traced")
print(f"8 levels, seed 3: peak resident {peak8 / 1024:.2f} MB, {sim8:.0f} simulated s in "
      f"{wall8:.2f} s wall ({cpu8:.2f} s cpu): {sim8 / wall8:.0f}x real time "
      f"({sim8 / cpu8:.0f}x per cpu second)")

peak, wall, cpu, samples = run(soak, "soak")
print(f"{soak} levels, seed 3: peak resident {peak / 1024:.2f} MB, {wall:.1f} s wall")
if len(samples) >= 10:
    base = samples[9][1]
    for i in (0, 9, len(samples) // 2, len(samples) - 1):
        print(f"  when level number {i + 1} of the run opened: {samples[i][1] / 1024:.2f} MB")
    print(f"  growth from level number 10 of the run to the last: {(samples[-1][1] - base) / 1024:+.2f} MB;"
          f" highest above number 10: {(max(r for _, r in samples[9:]) - base) / 1024:+.2f} MB")
PY
