#!/usr/bin/env bash
# The wolf's call of the animals screen, 1.6 s: a howl, a soft round tone
# rising slowly from 330 Hz up an octave, holding, then gliding down, with
# a gentle waver and a touch of echo. Levelled by loudness like every animal
# call.
# Usage: snd_third_room_wolf.sh OUT.ogg (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 44100 -c 1 -b 16 "$@"; }
length=1.6
syn "$work/sine.wav" synth "$length" sine 330 bend -f 50 0,1200,0.55 0.3,-900,0.65
syn "$work/tri.wav" synth "$length" triangle 330 bend -f 50 0,1200,0.55 0.3,-900,0.65
"$sox" -V1 -R -m -v 1 "$work/sine.wav" -v 0.35 "$work/tri.wav" "$work/call.wav"   tremolo 5 18 fade t 0.25 "$length" 0.5 reverb 30 50 40 pad 0 0.1
# Levelled by the loudest 50 ms (RMS), not the peak, so bursts and long
# calls sound alike; the limiter keeps the peaks below full scale.
"$sox" -V1 -R "$work/call.wav" "$work/peak.wav" norm -3
rms="$("$sox" -V1 "$work/peak.wav" -n stats 2>&1 | awk '/RMS Pk dB/ { print $4 }')"
"$sox" -V1 -R "$work/peak.wav" -C 3 "$out" gain -l "$(awk -v r="$rms" 'BEGIN { printf "%.2f", -13 - r }')"
