#!/usr/bin/env bash
# The goat's call of the animals screen, 0.9 s: a bleat ("meh-eh-eh"), a
# reedy tone near 500 Hz shaken by a deep 9 Hz tremolo, sagging a little
# in pitch, through an "eh" resonance. Levelled by loudness like
# every animal call.
# Usage: snd_third_room_goat.sh OUT.ogg (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 44100 -c 1 -b 16 "$@"; }
length=0.9
syn "$work/call.wav" synth "$length" sawtooth 500 bend -f 50 0.05,150,0.1 0.2,-350,0.5   highpass 300 equalizer 1800 1.5q 9 lowpass 4500 tremolo 9 85 fade q 0.02 "$length" 0.25
# Levelled by the loudest 50 ms (RMS), not the peak, so bursts and long
# calls sound alike; the limiter keeps the peaks below full scale.
"$sox" -V1 -R "$work/call.wav" "$work/peak.wav" norm -3
rms="$("$sox" -V1 "$work/peak.wav" -n stats 2>&1 | awk '/RMS Pk dB/ { print $4 }')"
"$sox" -V1 -R "$work/peak.wav" -C 3 "$out" gain -l "$(awk -v r="$rms" 'BEGIN { printf "%.2f", -13 - r }')"
