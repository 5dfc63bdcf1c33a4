#!/usr/bin/env bash
# One piano note of the piano screen: the key struck on a sampled acoustic
# grand (FluidR3 GM soundfont, rendered by fluidsynth at 48 kHz with its own
# reverb and chorus off, so a rebuild gives the same samples), its left
# channel. The key is held while the string rings on the sample's own decay
# for 3.1 s; the damper then falls (the soundfont's release) and the last
# 40 ms fade the little that is left, 3.4 s in all. A light room (sox's
# reverb: small, damped, its wet sound 8 dB under the dry) is added here,
# so the note is not dry. The build levels it (tools/level_sound.py), so the
# eight keys sound equally loud.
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
hold=3.1
length=3.4
velocity=90 # mezzo-forte: a child's press, not a hammer blow

"$python3" "$(dirname "$0")/piano_midi.py" "$note" "$velocity" "$hold" 3.6 "$work/note.mid"
"$fluidsynth" -n -i -q -R 0 -C 0 -g 1 -r 48000 -O float -T wav -F "$work/note.wav" \
  "$soundfont" "$work/note.mid" >/dev/null
# One microphone of the stereo sample (remix 1): summing the two combs the
# upper notes, losing 2 dB of their body to cancellation.
# reverb: reverberance 30 %, HF damping 60 %, room scale 35 %, no stereo
# depth, 10 ms pre-delay, wet gain -8 dB.
"$sox" -V1 -R "$work/note.wav" -b 24 "$out" remix 1 reverb 30 60 35 0 10 -8 \
  trim 0 "$length" fade h 0 "$length" 0.04
