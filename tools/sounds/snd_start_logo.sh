#!/usr/bin/env bash
# The start jingle: a rising C major arpeggio of soft bells that lands on a
# sparkling chord, 2 s. The build levels it (tools/level_sound.py).
# Usage: snd_start_logo.sh OUT.wav (SOX: the sox to run, default sox)
set -euo pipefail
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sox="${SOX:-sox}"

# -R: repeatable dither, so a rebuild gives the same samples.
tone() {  # tone FILE LENGTH_S FREQ_HZ: a sine that dies away
  "$sox" -V1 -R -n -r 48000 -c 1 -b 16 "$work/$1" synth "$2" sine "$3" fade l 0.004 "$2" "$2"
}

# bell NAME START_S LENGTH_S FREQ_HZ: the fundamental with a softer octave
# and a faint twelfth (bell-like), delayed to START_S.
bell() {
  local name="$1" start="$2" len="$3" f="$4"
  tone "$name.1.wav" "$len" "$f"
  tone "$name.2.wav" "$(awk "BEGIN{print $len*0.6}")" "$(awk "BEGIN{print $f*2}")"
  tone "$name.3.wav" "$(awk "BEGIN{print $len*0.3}")" "$(awk "BEGIN{print $f*3}")"
  "$sox" -V1 -R -m -v 1 "$work/$name.1.wav" -v 0.35 "$work/$name.2.wav" -v 0.12 "$work/$name.3.wav" \
    "$work/$name.wav" pad "$start"
}

bell n1 0.00 0.9 523.25   # C5
bell n2 0.16 0.9 659.25   # E5
bell n3 0.32 0.9 783.99   # G5
bell n4 0.48 1.5 1046.50  # C6, held
bell n5 0.48 1.5 659.25   # E5 under it
bell n6 0.70 1.0 1567.98  # G6 sparkle
bell n7 0.84 0.9 2093.00  # C7 sparkle

# Room for the reverb's tail, then 2 s in all with a short fade.
"$sox" -V1 -R -m "$work"/n[1-7].wav "$work/mix.wav" pad 0 0.2 reverb 30 50 50 trim 0 2 fade t 0 2 0.25
"$sox" -V1 -R "$work/mix.wav" "$out"
