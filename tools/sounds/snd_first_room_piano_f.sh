#!/usr/bin/env bash
# The piano screen's la (A4, MIDI note 69, 440.00 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_f.sh OUT.wav (the tools: see piano_note.sh)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 69 "$1"
