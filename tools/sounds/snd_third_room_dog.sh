#!/usr/bin/env bash
# The dog's call of the animals screen, 0.56 s: two barks ("woof woof"),
# each a rough 0.17 s burst: a sawtooth near 380 Hz that jumps up three
# semitones and drops nine ("wuh-OOF"), shaken by a fast 45 Hz flutter and
# a rasp of noise, through the dark "oo"-like resonances of a bark; the
# second a little lower. The build levels it (tools/level_sound.py).
# Usage: snd_third_room_dog.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$@"; }
bark() {  # OUT HZ
  syn "$work/t.wav" synth 0.17 sawtooth "$2" gain -18 bend -f 80 0,300,0.03 0,-900,0.12 \
    tremolo 45 50
  syn "$work/n.wav" synth 0.17 pinknoise gain -22 tremolo 45 50
  "$sox" -V1 -R -m -v 1 "$work/t.wav" -v 0.6 "$work/n.wav" "$1" highpass 150 \
    equalizer 600 1q 8 equalizer 1400 1.5q 5 lowpass 3000 fade q 0.004 0.17 0.1
}
bark "$work/b1.wav" 380
bark "$work/b2.wav" 340
syn "$work/gap.wav" trim 0 0.12
"$sox" -V1 -R "$work/b1.wav" "$work/gap.wav" "$work/b2.wav" "$out" pad 0 0.1
