#!/usr/bin/env bash
# The piano screen's fa (F4, MIDI note 65, 349.23 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_d.sh OUT.wav (the tools: see piano_note.sh)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 65 "$1"
