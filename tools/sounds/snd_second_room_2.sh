#!/usr/bin/env bash
# The cats screen's re (D4, 293.6648 Hz with A4 = 440 Hz).
# Usage: snd_second_room_2.sh OUT.wav (PYTHON3: the Python to run)
set -euo pipefail
exec bash "$(dirname "$0")/cat_meow.sh" 293.6648 "$1"
