#!/usr/bin/env bash
# The piano screen's si (B4, MIDI note 71, 493.88 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_g.sh OUT.wav (the tools: see piano_note.sh)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 71 "$1"
