#!/usr/bin/env bash
# The cats screen's si (B4, 493.8833 Hz with A4 = 440 Hz).
# Usage: snd_second_room_7.sh OUT.wav (PYTHON3: the Python to run)
set -euo pipefail
exec bash "$(dirname "$0")/cat_meow.sh" 493.8833 "$1"
