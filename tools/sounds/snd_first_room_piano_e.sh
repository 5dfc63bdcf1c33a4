#!/usr/bin/env bash
# The piano screen's sol (G4, 391.9954 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_e.sh OUT.wav (SOX: the sox to run)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 391.9954 "$1"
