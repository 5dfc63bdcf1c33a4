#!/usr/bin/env bash
# The menu music: a gentle, looping tune in C major, 28 bars at 100 beats a
# minute (67.2 s before it repeats, as a parent hears it many times). A
# music-box melody of soft plucks over a warm sine pad, two bars a chord:
# a theme (C - Am - F - G), a second strain that climbs through the minor
# (Am - Em - F - G), the theme answered higher (C - Am - Dm - G) and a short
# close (F - G) whose last notes walk down into the first. A light reverb's tail is
# folded back onto the start so the loop joins without a click or a gap.
# The build levels it (tools/level_sound.py).
# Usage: menu_snd.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"
# shellcheck source=music_box.sh
source "$(dirname "${BASH_SOURCE[0]}")/music_box.sh"
# Note (or "-" for a rest) and length in eighths; 224 eighths, the loop.
melody "$work/melody.wav" \
  E5 2 G5 2 C6 3 - 1   B5 2 A5 2 G5 4 \
  A5 2 C6 2 E6 3 - 1   D6 2 C6 2 A5 4 \
  F5 2 A5 2 C6 3 - 1   A5 2 G5 2 F5 4 \
  G5 2 B5 2 D6 2 B5 2  G5 4 - 4 \
  A5 2 B5 2 C6 2 E6 2  D6 2 C6 2 B5 4 \
  G5 2 B5 2 E6 3 - 1   D6 2 B5 2 G5 4 \
  A5 2 C6 2 F6 3 - 1   E6 2 D6 2 C6 4 \
  B5 2 D6 2 G6 2 F6 2  D6 4 - 4 \
  G5 2 E5 2 G5 2 C6 2  E6 2 D6 2 C6 4 \
  C6 2 A5 2 C6 2 E6 2  A6 3 - 1 G6 4 \
  F6 2 E6 2 D6 2 A5 2  F5 2 A5 2 D6 4 \
  B5 2 A5 2 G5 2 F5 2  D5 4 - 4 \
  A5 2 C6 2 F6 2 C6 2  A5 2 F5 2 A5 4 \
  B5 2 D6 2 G6 2 D6 2  B5 2 G5 2 F5 2 D5 2
chords=(
  "C3 E3 G3" "A2 E3 C4" "F2 C3 A3" "G2 D3 B3"
  "A2 E3 C4" "E2 B2 G3" "F2 C3 A3" "G2 D3 B3"
  "C3 E3 G3" "A2 E3 C4" "D3 F3 A3" "G2 D3 B3"
  "F2 C3 A3" "G2 D3 B3"
)
pads=()
for i in "${!chords[@]}"; do
  # shellcheck disable=SC2086 # the chord's notes, one word each
  chord "$work/p$i.wav" ${chords[i]}
  pads+=("$work/p$i.wav")
done
loop "$out" 67.2 "$work/melody.wav" "${pads[@]}"
