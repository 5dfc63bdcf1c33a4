#!/usr/bin/env bash
# One cat's note of the cats screen, a meow on the given pitch, 0.7 s: a
# buzzy tone (a sawtooth, rich in harmonics, softened above 5 kHz) that
# glides up three semitones onto the note, holds it and sinks two and a
# half below as it ends; heard first through a bright "ee"-like resonance
# that hands over to a dark "ow"-like one, so the vowel opens and closes
# like a mew. The build levels it (tools/level_sound.py), so the eight cats
# sound equally loud.
# Usage: cat_meow.sh HZ OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
hz="$1"
out="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
length=0.7

# Starts three semitones low; the bends bring it onto the note by 0.18 s
# and let it fall from 0.40 s.
low="$(awk -v h="$hz" 'BEGIN { printf "%.4f", h * 2 ^ (-3 / 12) }')"
# -R: repeatable dither, so a rebuild gives the same samples.
"$sox" -V1 -R -n -r 44100 -c 1 -b 16 "$work/tone.wav" synth "$length" sawtooth "$low" gain -18 \
  bend -f 50 0,300,0.18 0.22,-250,0.30 lowpass 5000
"$sox" -V1 -R "$work/tone.wav" "$work/bright.wav" highpass 500 equalizer 2600 1.2q 9 \
  fade t 0.01 "$length" 0.45
"$sox" -V1 -R "$work/tone.wav" "$work/dark.wav" lowpass 1500 equalizer 750 1.2q 7 \
  fade t 0.30 "$length" 0.15
"$sox" -V1 -R -m "$work/bright.wav" "$work/dark.wav" "$work/mix.wav" \
  fade q 0.03 "$length" 0.20
"$sox" -V1 -R "$work/mix.wav" "$out"
