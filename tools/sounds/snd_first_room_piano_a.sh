#!/usr/bin/env bash
# The piano screen's do (C4, MIDI note 60, 261.63 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_a.sh OUT.wav (the tools: see piano_note.sh)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 60 "$1"
