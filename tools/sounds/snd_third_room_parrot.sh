#!/usr/bin/env bash
# The parrot's call of the animals screen, 0.7 s: four bright chirps, quick
# whistles sweeping up from about 1.8 to 3.4 kHz, the third one falling for
# a lilt. The build levels it
# (tools/level_sound.py).
# Usage: snd_third_room_parrot.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 44100 -c 1 -b 16 "$@"; }
chirp() {  # OUT FROM TO
  syn "$1" synth 0.08 sine "$2:$3" sine "$(($2 * 2)):$(($3 * 2))" remix -     fade q 0.005 0.08 0.03
}
chirp "$work/c1.wav" 1800 3200
chirp "$work/c2.wav" 2000 3400
chirp "$work/c3.wav" 3300 2100
chirp "$work/c4.wav" 1900 3300
syn "$work/gap.wav" trim 0 0.06
"$sox" -V1 -R "$work/c1.wav" "$work/gap.wav" "$work/c2.wav" "$work/gap.wav" "$work/c3.wav"   "$work/gap.wav" "$work/c4.wav" "$work/call.wav" pad 0 0.1
"$sox" -V1 -R "$work/call.wav" "$out"
