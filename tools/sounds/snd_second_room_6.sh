#!/usr/bin/env bash
# The cats screen's la (A4, 440 Hz).
# Usage: snd_second_room_6.sh OUT.wav (PYTHON3: the Python to run)
set -euo pipefail
exec bash "$(dirname "$0")/cat_meow.sh" 440.0000 "$1"
