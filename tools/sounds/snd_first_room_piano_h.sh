#!/usr/bin/env bash
# The piano screen's upper do (C5, MIDI note 72, 523.25 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_h.sh OUT.wav (the tools: see piano_note.sh)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 72 "$1"
