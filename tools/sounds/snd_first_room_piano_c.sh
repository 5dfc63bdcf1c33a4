#!/usr/bin/env bash
# The piano screen's mi (E4, MIDI note 64, 329.63 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_c.sh OUT.wav (the tools: see piano_note.sh)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 64 "$1"
