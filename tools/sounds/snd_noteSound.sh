#!/usr/bin/env bash
# The background tune of the music screens: a gentle lullaby in F major,
# 12 bars at 100 beats a minute (28.8 s), played once and loop-clean. A
# soft music-box melody with a faint octave over a warm sine pad (F - Dm -
# Bb - C - Gm - C7, two bars each; the last chord leads back to the first),
# with a light reverb whose tail is folded back onto the start so the end
# joins the start without a click or a gap. The build levels it
# (tools/level_sound.py).
# Usage: snd_noteSound.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"

# shellcheck source=music_box.sh
source "$(dirname "${BASH_SOURCE[0]}")/music_box.sh"

# Note (or "-" for a rest) and length in eighths; 96 eighths, the loop.
melody "$work/melody.wav" \
  A5 2 C6 2 A5 2 F5 2    G5 2 A5 2 C6 4 \
  D6 2 C6 2 A5 2 F5 2    A5 4 D5 4 \
  D5 2 F5 2 A#5 3 - 1    A5 2 G5 2 F5 4 \
  E5 2 G5 2 C6 3 - 1     A#5 2 A5 2 G5 4 \
  G5 2 A#5 2 D6 2 A#5 2  A5 2 G5 2 F5 4 \
  E5 2 G5 2 A#5 2 G5 2   E5 4 - 4

chord "$work/p1.wav" F2 C3 A3
chord "$work/p2.wav" D3 F3 A3
chord "$work/p3.wav" A#2 F3 D4
chord "$work/p4.wav" C3 E3 G3
chord "$work/p5.wav" G2 D3 A#3
chord "$work/p6.wav" C3 E3 A#3
loop "$out" 28.8 "$work/melody.wav" "$work"/p[1-6].wav
