#!/usr/bin/env bash
# The cow's call of the animals screen, 1.4 s: a moo, a low hum from
# 115 Hz that swells, rises a few semitones and sinks below its start,
# its vowel opening from "mm" (dark) to a broad "oo-uh" whose resonances
# near 650 Hz and 1.15 kHz carry it on a phone's small speaker, which
# hardly plays the fundamental; a slow 22 Hz flutter gives the throat's
# rasp. The build levels it (tools/level_sound.py).
# Usage: snd_third_room_cow.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# -R everywhere: repeatable dither, so a rebuild gives the same samples.
syn() { "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$@"; }
length=1.4
syn "$work/tone.wav" synth "$length" sawtooth 115 gain -18 bend -f 50 0.1,400,0.35 0.35,-650,0.55
"$sox" -V1 -R "$work/tone.wav" "$work/mm.wav" lowpass 350 fade t 0.05 "$length" 1.0
"$sox" -V1 -R "$work/tone.wav" "$work/oo.wav" lowpass 1800 equalizer 650 1q 6 equalizer 1150 1.5q 4 \
  fade t 0.35 "$length" 0.5
"$sox" -V1 -R -m "$work/mm.wav" "$work/oo.wav" "$work/call.wav" tremolo 22 20 fade q 0.08 "$length" 0.4
"$sox" -V1 -R "$work/call.wav" "$out"
