#!/usr/bin/env bash
# The cats screen's fa (F4, 349.2282 Hz with A4 = 440 Hz).
# Usage: snd_second_room_4.sh OUT.wav (PYTHON3: the Python to run)
set -euo pipefail
exec bash "$(dirname "$0")/cat_meow.sh" 349.2282 "$1"
