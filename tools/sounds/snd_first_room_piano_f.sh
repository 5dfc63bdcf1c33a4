#!/usr/bin/env bash
# The piano screen's la (A4, 440.0000 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_f.sh OUT.wav (SOX: the sox to run)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 440.0000 "$1"
