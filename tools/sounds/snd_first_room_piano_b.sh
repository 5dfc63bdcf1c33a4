#!/usr/bin/env bash
# The piano screen's re (D4, 293.6648 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_b.sh OUT.wav (SOX: the sox to run)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 293.6648 "$1"
