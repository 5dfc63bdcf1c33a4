#!/usr/bin/env bash
# The piano screen's fa (F4, 349.2282 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_d.sh OUT.wav (SOX: the sox to run)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 349.2282 "$1"
