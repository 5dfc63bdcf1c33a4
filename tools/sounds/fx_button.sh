#!/usr/bin/env bash
# The button sound: a short, soft, rounded pop (a quick upward sine blip
# over a faint low thump), 0.12 s. The build levels it
# (tools/level_sound.py).
# Usage: fx_button.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"

# -R: repeatable dither, so a rebuild gives the same samples.
"$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$work/blip.wav" synth 0.1 sine 520:1040 fade q 0.003 0.1 0.085
"$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$work/thump.wav" synth 0.06 sine 180:120 fade q 0.002 0.06 0.05
"$sox" -V1 -R -m -v 0.5 "$work/blip.wav" -v 0.25 "$work/thump.wav" "$work/mix.wav" pad 0 0.02
"$sox" -V1 -R "$work/mix.wav" "$out"
