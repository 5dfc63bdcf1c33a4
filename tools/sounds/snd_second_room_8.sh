#!/usr/bin/env bash
# The cats screen's upper do (C5, 523.2511 Hz with A4 = 440 Hz).
# Usage: snd_second_room_8.sh OUT.wav (PYTHON3: the Python to run)
set -euo pipefail
exec bash "$(dirname "$0")/cat_meow.sh" 523.2511 "$1"
