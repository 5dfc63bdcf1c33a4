#!/usr/bin/env bash
# Stands in for a sound not made yet: a short, soft upward "boop", 0.4 s.
# The build levels it (tools/level_sound.py).
# Usage: snd_placeholder.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
"${SOX:-sox}" -V1 -R -n -r 48000 -c 1 -b 16 "$1" synth 0.4 sine 660-880 fade q 0.02 0.4 0.2 gain -6
