#!/usr/bin/env bash
# The parrot's call of the animals screen, 0.63 s: two squawks ("raak
# raak"), each a harsh sawtooth near 850 Hz that rises half an octave and
# falls below its start, roughened by a fast 55 Hz flutter and a rasp of
# noise, through the bright 2-4 kHz resonances of a parrot's voice; the
# second a little lower. Chirps alone sounded like a small songbird. The
# build levels it (tools/level_sound.py).
# Usage: snd_third_room_parrot.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$@"; }
squawk() {  # OUT HZ: one squawk, 0.24 s
  syn "$work/t.wav" synth 0.24 sawtooth "$2" gain -18 bend -f 80 0,400,0.07 0.03,-800,0.12 \
    tremolo 55 60
  syn "$work/n.wav" synth 0.24 pinknoise gain -24 tremolo 55 60
  "$sox" -V1 -R -m -v 1 "$work/t.wav" -v 0.5 "$work/n.wav" "$1" highpass 900 \
    equalizer 2200 1q 8 equalizer 3600 1.5q 5 lowpass 6500 fade q 0.012 0.24 0.07
}
squawk "$work/s1.wav" 880
squawk "$work/s2.wav" 800
syn "$work/gap.wav" trim 0 0.1
"$sox" -V1 -R "$work/s1.wav" "$work/gap.wav" "$work/s2.wav" "$out" pad 0 0.05
