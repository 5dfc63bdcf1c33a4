#!/usr/bin/env bash
# The dog's call of the animals screen, 0.55 s: two barks ("woof woof"),
# each a rough 0.13 s burst, a square tone dropping from 520 to 260 Hz with
# a breath of noise, through a mid resonance, the second a little lower.
# The build levels it (tools/level_sound.py).
# Usage: snd_third_room_dog.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 44100 -c 1 -b 16 "$@"; }
bark() {  # OUT HZ_FROM HZ_TO
  syn "$work/t.wav" synth 0.13 square "$2:$3" gain -18 lowpass 2200
  syn "$work/n.wav" synth 0.13 brownnoise gain -18
  "$sox" -V1 -R -m -v 1 "$work/t.wav" -v 0.6 "$work/n.wav" "$1" equalizer 900 1q 8 highpass 150 fade q 0.005 0.13 0.08
}
bark "$work/b1.wav" 520 260
bark "$work/b2.wav" 470 230
syn "$work/gap.wav" trim 0 0.12
"$sox" -V1 -R "$work/b1.wav" "$work/gap.wav" "$work/b2.wav" "$work/call.wav" pad 0 0.15
"$sox" -V1 -R "$work/call.wav" "$out"
