#!/usr/bin/env bash
# One piano note of the piano screen: the key struck on a sampled acoustic
# grand (FluidR3 GM soundfont, rendered by fluidsynth at 48 kHz with reverb
# and chorus off, so a rebuild gives the same samples), its left channel. The
# string rings on its own decay for 1.4 s, then a half-sine fade lets it go
# over 0.5 s before the damper falls, 1.9 s in all. The build levels it
# (tools/level_sound.py), so the eight keys sound equally loud.
# Usage: piano_note.sh MIDI_NOTE OUT.wav
#   (SOX, FLUIDSYNTH, SOUNDFONT, PYTHON3: the tools and the soundfont to use)
set -euo pipefail
note="$1"
out="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
fluidsynth="${FLUIDSYNTH:-fluidsynth}"
soundfont="${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}"
python3="${PYTHON3:-python3}"
length=1.9
release=0.5
velocity=90 # mezzo-forte: a child's press, not a hammer blow

# The key is held through the fade; the file runs on a little past it.
"$python3" "$(dirname "$0")/piano_midi.py" "$note" "$velocity" "$length" 2.2 "$work/note.mid"
"$fluidsynth" -n -i -q -R 0 -C 0 -g 1 -r 48000 -O float -T wav -F "$work/note.wav" \
  "$soundfont" "$work/note.mid" >/dev/null
# One microphone of the stereo sample (remix 1): summing the two combs the
# upper notes, losing 2 dB of their body to cancellation.
"$sox" -V1 -R "$work/note.wav" -b 24 "$out" remix 1 trim 0 "$length" fade h 0 "$length" "$release"
