#!/usr/bin/env bash
# The piano screen's do (C5, 523.2511 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_h.sh OUT.wav (SOX: the sox to run)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 523.2511 "$1"
