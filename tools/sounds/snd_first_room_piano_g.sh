#!/usr/bin/env bash
# The piano screen's si (B4, 493.8833 Hz with A4 = 440 Hz).
# Usage: snd_first_room_piano_g.sh OUT.wav (SOX: the sox to run)
set -euo pipefail
exec bash "$(dirname "$0")/piano_note.sh" 493.8833 "$1"
