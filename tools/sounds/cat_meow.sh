#!/usr/bin/env bash
# One cat's note of the cats screen, a sung "mi-a-ow" on the given pitch,
# 0.7 s (tools/sounds/cat_meow.py says how). The build levels it
# (tools/level_sound.py), so the eight cats sound equally loud.
# Usage: cat_meow.sh HZ OUT.wav (PYTHON3: the Python to run, default python3)
set -euo pipefail
exec "${PYTHON3:-python3}" "$(dirname "$0")/cat_meow.py" "$1" "$2"
