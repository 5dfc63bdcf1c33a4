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

beat=0.3       # seconds per eighth note (100 beats a minute)
length=28.8    # 96 eighths: the loop
rate=44100

# Note names to hertz, equal temperament from A4 = 440.
hz() {
  awk -v n="$1" 'BEGIN{
    split("C C# D D# E F F# G G# A A# B", names, " ");
    name = substr(n, 1, length(n) - 1); oct = substr(n, length(n));
    for (i = 1; i <= 12; i++) if (names[i] == name) idx = i - 1;
    printf "%.3f", 440 * 2 ^ ((idx - 9 + (oct - 4) * 12) / 12) }'
}

# The melody: note (or "-" for a rest) and length in eighths; 96 eighths.
melody=(
  A5 2 C6 2 A5 2 F5 2    G5 2 A5 2 C6 4
  D6 2 C6 2 A5 2 F5 2    A5 4 D5 4
  D5 2 F5 2 A#5 3 - 1    A5 2 G5 2 F5 4
  E5 2 G5 2 C6 3 - 1     A#5 2 A5 2 G5 4
  G5 2 A#5 2 D6 2 A#5 2  A5 2 G5 2 F5 4
  E5 2 G5 2 A#5 2 G5 2   E5 4 - 4
)

# pluck: a soft music-box note, the fundamental with a faint octave, dying
# away over its length.
i=0
parts=()
while (( i < ${#melody[@]} )); do
  note="${melody[i]}"
  len="$(awk -v n="${melody[i+1]}" -v b="$beat" 'BEGIN{printf "%.3f", n * b}')"
  f="$work/m$i.wav"
  if [[ "$note" == "-" ]]; then
    "$sox" -V1 -R -n -r $rate -c 1 -b 16 "$f" trim 0 "$len"
  else
    freq="$(hz "$note")"
    "$sox" -V1 -R -n -r $rate -c 1 -b 16 "$work/a.wav" synth "$len" pluck "$freq" fade l 0.005 "$len" "$len"
    "$sox" -V1 -R -n -r $rate -c 1 -b 16 "$work/b.wav" synth "$len" sine "$(awk -v f="$freq" 'BEGIN{print f * 2}')" \
      fade l 0.005 "$len" "$(awk -v l="$len" 'BEGIN{print l * 0.6}')"
    "$sox" -V1 -R -m -v 0.8 "$work/a.wav" -v 0.18 "$work/b.wav" "$f"
  fi
  parts+=("$f")
  i=$(( i + 2 ))
done
"$sox" -V1 -R "${parts[@]}" "$work/melody.wav"

# The pad: each chord two bars (16 eighths = 4.8 s), three soft sines with a
# slow swell.
chord() {  # chord FILE NOTE...
  local file="$1"; shift
  local inputs=()
  local k=0
  for n in "$@"; do
    "$sox" -V1 -R -n -r $rate -c 1 -b 16 "$work/c$k.wav" synth 4.8 sine "$(hz "$n")" fade h 0.6 4.8 0.8
    inputs+=(-v 0.3 "$work/c$k.wav")
    k=$(( k + 1 ))
  done
  "$sox" -V1 -R -m "${inputs[@]}" "$file"
}
chord "$work/p1.wav" F2 C3 A3
chord "$work/p2.wav" D3 F3 A3
chord "$work/p3.wav" A#2 F3 D4
chord "$work/p4.wav" C3 E3 G3
chord "$work/p5.wav" G2 D3 A#3
chord "$work/p6.wav" C3 E3 A#3
"$sox" -V1 -R "$work"/p[1-6].wav "$work/pad.wav"

# Mix, add the room, then fold everything past the loop point back onto the
# start.
"$sox" -V1 -R -m -v 0.9 "$work/melody.wav" -v 0.55 "$work/pad.wav" "$work/dry.wav"
"$sox" -V1 -R "$work/dry.wav" "$work/wet.wav" pad 0 2 reverb 35 50 60
"$sox" -V1 -R "$work/wet.wav" "$work/body.wav" trim 0 "$length"
"$sox" -V1 -R "$work/wet.wav" "$work/tail.wav" trim "$length"
"$sox" -V1 -R -m "$work/body.wav" "$work/tail.wav" "$work/loop.wav" trim 0 "$length"
# The plucks leave a little DC: filtered out below hearing.
"$sox" -V1 -R "$work/loop.wav" "$out" highpass 30
