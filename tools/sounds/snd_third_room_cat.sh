#!/usr/bin/env bash
# The cat's call of the animals screen, 0.8 s: a meow, a buzzy tone that
# glides up a fifth from 520 Hz and sinks back below where it began, heard
# through a bright "ee" resonance that opens to "ah" and closes to a dark
# "ow" ("mi-a-ow"). The build levels it (tools/level_sound.py).
# Usage: snd_third_room_cat.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$@"; }
length=0.8
syn "$work/tone.wav" synth "$length" sawtooth 520 gain -18 bend -f 50 0.02,700,0.25 0.1,-1000,0.4 lowpass 5000
"$sox" -V1 -R "$work/tone.wav" "$work/ee.wav" highpass 600 equalizer 2800 1.2q 9 fade t 0.01 0.45 0.3
"$sox" -V1 -R "$work/tone.wav" "$work/ah.wav" highpass 400 equalizer 1100 1q 8 equalizer 1800 1.5q 5 \
  lowpass 3800 fade t 0.22 0.68 0.33
"$sox" -V1 -R "$work/tone.wav" "$work/ow.wav" lowpass 1500 equalizer 800 1.2q 7 fade t 0.5 "$length" 0.2
"$sox" -V1 -R -m "$work/ee.wav" "$work/ah.wav" "$work/ow.wav" "$work/call.wav" fade q 0.03 "$length" 0.25
"$sox" -V1 -R "$work/call.wav" "$out"
