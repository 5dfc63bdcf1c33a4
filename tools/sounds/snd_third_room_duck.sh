#!/usr/bin/env bash
# The duck's call of the animals screen, 0.75 s: three quacks, short nasal
# bursts (a buzzy tone around 300 Hz squeezed through a narrow 1.4 kHz
# resonance), each sagging in pitch. The build levels it
# (tools/level_sound.py).
# Usage: snd_third_room_duck.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$@"; }
quack() {  # OUT HZ
  syn "$1" synth 0.15 sawtooth "$2" bend -f 50 0.03,-300,0.1 highpass 400     equalizer 1400 3q 14 equalizer 2800 2q 6 lowpass 4000 fade q 0.008 0.15 0.08
}
quack "$work/q1.wav" 310
quack "$work/q2.wav" 300
quack "$work/q3.wav" 280
syn "$work/gap.wav" trim 0 0.08
"$sox" -V1 -R "$work/q1.wav" "$work/gap.wav" "$work/q2.wav" "$work/gap.wav" "$work/q3.wav"   "$work/call.wav" pad 0 0.05
"$sox" -V1 -R "$work/call.wav" "$out"
