#!/usr/bin/env bash
# The piano screen's do (C4, 261.6256 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_a.sh OUT.wav (SOX: the sox to run)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 261.6256 "$1"
