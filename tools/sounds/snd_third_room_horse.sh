#!/usr/bin/env bash
# The horse's call of the animals screen (tools/sounds/animal_call.py says
# how it is made). The build levels it (tools/level_sound.py).
# Usage: snd_third_room_horse.sh OUT.wav (PYTHON3: the Python to run, with numpy and scipy)
set -euo pipefail
exec "${PYTHON3:-python3}" "$(dirname "$0")/animal_call.py" horse "$1"
