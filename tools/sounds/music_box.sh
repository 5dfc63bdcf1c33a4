# The looping tunes' instrument, sourced by menu_snd.sh and snd_noteSound.sh:
# a music-box melody of soft plucks over a warm sine pad, in a light reverb
# whose tail is folded back onto the start so the loop joins without a click
# or a gap. Expects `sox` (the sox to run) and `work` (a scratch folder).

beat=0.3  # seconds per eighth note (100 beats a minute)
rate=48000

# Note names to hertz, equal temperament from A4 = 440.
hz() {
  awk -v n="$1" 'BEGIN{
    split("C C# D D# E F F# G G# A A# B", names, " ");
    name = substr(n, 1, length(n) - 1); oct = substr(n, length(n));
    for (i = 1; i <= 12; i++) if (names[i] == name) idx = i - 1;
    printf "%.3f", 440 * 2 ^ ((idx - 9 + (oct - 4) * 12) / 12) }'
}

# melody FILE NOTE EIGHTHS...: the notes (or "-" for a rest) one after the
# other, each a soft pluck, the fundamental with a faint octave, dying away
# over its length.
melody() {
  local file="$1"; shift
  local notes=("$@")
  local i=0
  local parts=()
  while (( i < ${#notes[@]} )); do
    local note="${notes[i]}"
    local len
    len="$(awk -v n="${notes[i+1]}" -v b="$beat" 'BEGIN{printf "%.3f", n * b}')"
    local f="$work/m$i.wav"
    if [[ "$note" == "-" ]]; then
      "$sox" -V1 -R -n -r $rate -c 1 -b 16 "$f" trim 0 "$len"
    else
      local freq
      freq="$(hz "$note")"
      "$sox" -V1 -R -n -r $rate -c 1 -b 16 "$work/a.wav" synth "$len" pluck "$freq" fade l 0.005 "$len" "$len"
      "$sox" -V1 -R -n -r $rate -c 1 -b 16 "$work/b.wav" synth "$len" sine "$(awk -v f="$freq" 'BEGIN{print f * 2}')" \
        fade l 0.005 "$len" "$(awk -v l="$len" 'BEGIN{print l * 0.6}')"
      "$sox" -V1 -R -m -v 0.8 "$work/a.wav" -v 0.18 "$work/b.wav" "$f"
    fi
    parts+=("$f")
    i=$(( i + 2 ))
  done
  "$sox" -V1 -R "${parts[@]}" "$file"
}

# chord FILE NOTE...: two bars of the pad (16 eighths = 4.8 s), soft sines
# with a slow swell.
chord() {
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

# loop OUT SECONDS MELODY CHORD...: the melody over the chords in turn, in
# the room, with everything past SECONDS folded back onto the start.
loop() {
  local out="$1" length="$2" tune="$3"; shift 3
  "$sox" -V1 -R "$@" "$work/pad.wav"
  "$sox" -V1 -R -m -v 0.9 "$tune" -v 0.55 "$work/pad.wav" "$work/dry.wav"
  "$sox" -V1 -R "$work/dry.wav" "$work/wet.wav" pad 0 2 reverb 35 50 60
  "$sox" -V1 -R "$work/wet.wav" "$work/body.wav" trim 0 "$length"
  "$sox" -V1 -R "$work/wet.wav" "$work/tail.wav" trim "$length"
  "$sox" -V1 -R -m "$work/body.wav" "$work/tail.wav" "$work/loop.wav" trim 0 "$length"
  # The plucks leave a little DC: filtered out below hearing.
  "$sox" -V1 -R "$work/loop.wav" "$out" highpass 30
}
