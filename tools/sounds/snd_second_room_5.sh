#!/usr/bin/env bash
# The cats screen's sol (G4, 391.9954 Hz with A4 = 440 Hz).
# Usage: snd_second_room_5.sh OUT.wav (PYTHON3: the Python to run)
set -euo pipefail
exec bash "$(dirname "$0")/cat_meow.sh" 391.9954 "$1"
