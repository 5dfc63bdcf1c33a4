#!/usr/bin/env bash
# The horse's call of the animals screen, 1.3 s: a neigh, a bright nasal
# tone that leaps up to 1.1 kHz and whinnies down an octave, trilled by a
# fast deep tremolo that slows as it falls, ending in a snort of noise.
# The build levels it (tools/level_sound.py).
# Usage: snd_third_room_horse.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$@"; }
syn "$work/whinny.wav" synth 1.0 sawtooth 700 gain -18 bend -f 50 0,700,0.12 0.05,-1800,0.8   equalizer 1600 1q 8 lowpass 4500 tremolo 17 75 fade q 0.03 1.0 0.3
syn "$work/snort.wav" synth 0.22 pinknoise lowpass 900 fade q 0.02 0.22 0.15
"$sox" -V1 -R "$work/whinny.wav" "$work/snort.wav" "$work/call.wav" pad 0 0.08
"$sox" -V1 -R "$work/call.wav" "$out"
