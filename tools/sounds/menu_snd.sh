#!/usr/bin/env bash
# The menu music: a gentle, looping tune in C major, 8 bars at 100 beats a
# minute (19.2 s). A music-box melody of soft plucks over a warm sine pad
# (C - Am - F - G, two bars each), with a light reverb whose tail is folded
# back onto the start so the loop joins without a click or a gap. The build
# levels it (tools/level_sound.py).
# Usage: menu_snd.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"

# shellcheck source=music_box.sh
source "$(dirname "${BASH_SOURCE[0]}")/music_box.sh"

# Note (or "-" for a rest) and length in eighths; 64 eighths, the loop.
melody "$work/melody.wav" \
  E5 2 G5 2 C6 3 - 1   B5 2 A5 2 G5 4 \
  A5 2 C6 2 E6 3 - 1   D6 2 C6 2 A5 4 \
  F5 2 A5 2 C6 3 - 1   A5 2 G5 2 F5 4 \
  G5 2 B5 2 D6 2 B5 2  G5 4 - 4

chord "$work/p1.wav" C3 E3 G3
chord "$work/p2.wav" A2 E3 C4
chord "$work/p3.wav" F2 C3 A3
chord "$work/p4.wav" G2 D3 B3
loop "$out" 19.2 "$work/melody.wav" "$work"/p[1-4].wav
