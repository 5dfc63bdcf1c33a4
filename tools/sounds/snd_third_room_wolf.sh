#!/usr/bin/env bash
# The wolf's call of the animals screen, 1.6 s: a howl, a soft round tone
# rising slowly from 330 Hz up an octave, holding, then gliding down, with
# a gentle waver and a touch of echo. The build levels it
# (tools/level_sound.py).
# Usage: snd_third_room_wolf.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$@"; }
length=1.6
syn "$work/sine.wav" synth "$length" sine 330 gain -18 bend -f 50 0,1200,0.55 0.3,-900,0.65
syn "$work/tri.wav" synth "$length" triangle 330 gain -18 bend -f 50 0,1200,0.55 0.3,-900,0.65
"$sox" -V1 -R -m -v 1 "$work/sine.wav" -v 0.35 "$work/tri.wav" "$work/call.wav"   tremolo 5 18 fade t 0.25 "$length" 0.5 reverb 30 50 40 pad 0 0.1
"$sox" -V1 -R "$work/call.wav" "$out"
