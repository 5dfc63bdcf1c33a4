#!/usr/bin/env bash
# The piano screen's mi (E4, 329.6276 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_c.sh OUT.wav (SOX: the sox to run)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 329.6276 "$1"
