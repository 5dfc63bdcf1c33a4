#!/usr/bin/env bash
# The goat's call of the animals screen, 0.9 s: a bleat ("meh-eh-eh"), a
# reedy tone near 500 Hz shaken by a deep 9 Hz tremolo and a quaver of its
# pitch at the same rate, sagging as it goes, through an "eh" resonance.
# The build levels it (tools/level_sound.py).
# Usage: snd_third_room_goat.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$@"; }
length=0.9
# The quaver: after a rise onto the note, the pitch swings 9 times a second,
# each swing down deeper than the one up, so the bleat sags 1.8 semitones.
quaver=(0.05,150,0.1)
for _ in 1 2 3 4 5 6; do quaver+=(0,-130,0.055 0,100,0.055); done
syn "$work/call.wav" synth "$length" sawtooth 500 gain -18 bend -f 80 "${quaver[@]}" \
  highpass 300 equalizer 1800 1.5q 9 lowpass 4500 tremolo 9 85 fade q 0.02 "$length" 0.25
"$sox" -V1 -R "$work/call.wav" "$out"
