#!/usr/bin/env bash
# Plays the game in a window under Xvfb with SDL's disk audio driver and measures the sound it
# wrote with sox: exit 1 when it is silent.
#   scripts/sound_check.sh [SECONDS] [SEED]      (default 20 s of autoplay with seed 3)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
seed=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
  xvfb-run -a ./build/talkisle --autoplay --seed "$seed" --seconds "$seconds" \
  --prefs "$work/prefs.json" --trace "$work/trace.jsonl" >"$work/transcript.txt" 2>"$work/log.txt"

# The mixer's format: mono 32-bit floats at 44100 Hz.
stats=$(sox -t raw -r 44100 -e floating-point -b 32 -c 1 "$work/sound.raw" -n stat 2>&1)
length=$(awk '/Length \(seconds\)/ {print $3}' <<<"$stats")
rms=$(awk '/RMS +amplitude/ {print $3}' <<<"$stats")
peak=$(awk '/Maximum amplitude/ {print $3}' <<<"$stats")
sounds=$(grep -c '"e":"sound"' "$work/trace.jsonl" || true)
# Samples at full scale (|v| >= 0.999): a mix that clips flattens its peaks there.
full=$(python3 -c 'import array, sys
a = array.array("f"); a.frombytes(open(sys.argv[1], "rb").read())
print(sum(1 for v in a if abs(v) >= 0.999))' "$work/sound.raw")
echo "sound: ${length} s written, RMS ${rms}, peak ${peak}, ${full} samples at full scale;" \
  "${sounds} sounds started in the trace"
awk -v r="$rms" 'BEGIN { exit !(r >= 0.01) }' || { echo "sound: silent" >&2; exit 1; }
