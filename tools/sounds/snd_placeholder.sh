#!/usr/bin/env bash
# Stands in for a sound not made yet: a short, soft upward "boop", 0.4 s.
# Usage: snd_placeholder.sh OUT.ogg (SOX: the sox to run, default sox)
set -euo pipefail
"${SOX:-sox}" -V1 -R -n -r 44100 -c 1 -C 3 "$1" synth 0.4 sine 660-880 fade q 0.02 0.4 0.2 norm -6
