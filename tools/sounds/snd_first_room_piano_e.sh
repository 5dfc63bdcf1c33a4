#!/usr/bin/env bash
# The piano screen's sol (G4, MIDI note 67, 392.00 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_e.sh OUT.wav (the tools: see piano_note.sh)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 67 "$1"
