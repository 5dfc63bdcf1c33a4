#!/usr/bin/env bash
# One cat's note of the cats screen, a meow on the given pitch, 0.7 s: a
# buzzy tone (a sawtooth, rich in harmonics, softened above 5 kHz) that
# glides up three semitones onto the note, holds it and sinks two and a
# half below as it ends; heard through a bright "ee"-like resonance that
# hands over to an open "ah" and then a dark "ow", so the vowel runs
# "mi-a-ow" like a real meow. The build levels it (tools/level_sound.py), so the eight cats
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
"$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$work/tone.wav" synth "$length" sawtooth "$low" gain -18 \
  bend -f 50 0,300,0.18 0.22,-250,0.30 lowpass 5000
# The three vowels overlap: "ee" fades out by 0.4 s, "ah" peaks from 0.2 to
# 0.3 s, "ow" has grown in by 0.45 s.
"$sox" -V1 -R "$work/tone.wav" "$work/ee.wav" highpass 500 equalizer 2600 1.2q 9 \
  fade t 0.01 0.4 0.25
"$sox" -V1 -R "$work/tone.wav" "$work/ah.wav" highpass 350 equalizer 1000 1q 8 \
  equalizer 1600 1.5q 5 lowpass 3500 fade t 0.2 0.6 0.3
"$sox" -V1 -R "$work/tone.wav" "$work/ow.wav" lowpass 1500 equalizer 750 1.2q 7 \
  fade t 0.45 "$length" 0.15
"$sox" -V1 -R -m "$work/ee.wav" "$work/ah.wav" "$work/ow.wav" "$work/mix.wav" \
  fade q 0.03 "$length" 0.20
"$sox" -V1 -R "$work/mix.wav" "$out"
