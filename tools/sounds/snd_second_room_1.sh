#!/usr/bin/env bash
# The cats screen's do (C4, 261.6256 Hz with A4 = 440 Hz).
# Usage: snd_second_room_1.sh OUT.wav (PYTHON3: the Python to run)
set -euo pipefail
exec bash "$(dirname "$0")/cat_meow.sh" 261.6256 "$1"
