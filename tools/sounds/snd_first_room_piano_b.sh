#!/usr/bin/env bash
# The piano screen's re (D4, MIDI note 62, 293.66 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_b.sh OUT.wav (the tools: see piano_note.sh)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 62 "$1"
