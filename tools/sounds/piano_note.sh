#!/usr/bin/env bash
# One piano note of the piano screen: a struck tone of six harmonics over
# the given fundamental, each starting at once (4 ms) and dying away
# exponentially (the logarithmic fade falls linearly in dB), the higher ones
# sooner, 1.5 s in all. The build levels it (tools/level_sound.py), so the
# eight keys sound equally loud.
# Usage: piano_note.sh HZ OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
hz="$1"
out="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
length=1.5

mix=()
# harmonic number, level, seconds to die away
for partial in "1 1.0 1.5" "2 0.5 1.1" "3 0.28 0.8" "4 0.16 0.6" "5 0.09 0.45" "6 0.05 0.35"; do
  read -r n level decay <<<"$partial"
  f="$(awk -v h="$hz" -v n="$n" 'BEGIN { printf "%.4f", h * n }')"
  # -R: repeatable dither, so a rebuild gives the same samples.
  "$sox" -V1 -R -n -r 44100 -c 1 -b 16 "$work/p$n.wav" synth "$decay" sine "$f" \
    fade q 0.004 fade l 0 "$decay" "$decay" pad 0 "$(awk -v a="$length" -v b="$decay" 'BEGIN { printf "%.3f", a - b }')"
  mix+=(-v "$level" "$work/p$n.wav")
done
"$sox" -V1 -R -m "${mix[@]}" "$work/mix.wav"
"$sox" -V1 -R "$work/mix.wav" "$out"
