#!/usr/bin/env bash
# The cats screen's mi (E4, 329.6276 Hz with A4 = 440 Hz).
# Usage: snd_second_room_3.sh OUT.wav (PYTHON3: the Python to run)
set -euo pipefail
exec bash "$(dirname "$0")/cat_meow.sh" 329.6276 "$1"
