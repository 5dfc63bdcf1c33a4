#!/usr/bin/env bash
# Writes PNG pictures of every screen at the three window shapes we review
# (a phone 1024x575, a long phone 2400x1080, a tablet 1024x768), for
# reviewing layout and art: the splash, the main menu, the three music
# screens at rest and with a key held (and, on the piano, the slide into it
# and the end-of-play screen), and the grown-up screens (parent
# corner, language, age gate) through tinytunes_screen_shot; then the age
# gate as the consent flow opens it and the menu with its badge. Needs a built tree (scripts/run or scripts/test)
# and xvfb-run when there is no display.
#   tools/screenshots.sh [OUT_DIR] [PRESET]
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."
out="${1:-screenshots}"
preset="${2:-release}"
game="build/${preset}/app/tinytunes"
shot="build/${preset}/tests/desktop/tinytunes_screen_shot"
[[ -x "$game" ]] || { echo "no $game: build the $preset preset first" >&2; exit 2; }
mkdir -p "$out"
out="$(readlink -f "$out")"
run() {
  if [[ -n "${DISPLAY:-}" ]]; then "$@"; else xvfb-run -a -s "-screen 0 2600x1400x24" "$@"; fi
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Window pixel of layout point (x, y) in a WxH window, as setup_view fits
# the 1024x575 reference area (at most 1440x800 visible, bars beyond).
pixel() {  # size x y
  awk -v size="$1" -v x="$2" -v y="$3" 'BEGIN {
    split(size, s, "x"); dw = s[1]; dh = s[2]
    r = dw / dh; if (r > 1440 / 575) r = 1440 / 575; if (r < 1024 / 800) r = 1024 / 800
    if (r > 1024 / 575) { gw = r * 575; gh = 575; pw = dh * r; ph = dh; vx = (1024 - gw) / 2; vy = 0 }
    else { gw = 1024; gh = 1024 / r; pw = dw; ph = dw / r; vx = 0; vy = (575 - gh) / 2 }
    printf "\"x\":%d,\"y\":%d", (dw - pw) / 2 + (x - vx) * pw / gw, (dh - ph) / 2 + (y - vy) * ph / gh
  }'
}

# Runs the game on a script of JSON lines (stdin) that ends with a quit.
play() {  # platform size
  cat > "$work/script.jsonl"
  rm -rf "$work/data"
  run "$game" --platform "$1" --window "$2" --data-dir "$work/data" --device-lang en \
    --script "$work/script.jsonl" 2>/dev/null
}

# Layout points: the menu's buttons into the three music screens, and a key
# of each screen (the fourth: piano key, board, animal button).
declare -A door=([piano]="224 384" [cats]="512 160" [animals]="800 416")
declare -A key=([piano]="402 420" [cats]="394 520" [animals]="394 520")

for size in 1024x575 2400x1080 1024x768; do
  play android "$size" <<EOF
{"frame":40,"screenshot":"$out/splash_$size.png"}
{"frame":41,"quit":true}
EOF
  echo "$out/splash_$size.png"
  for screen in piano cats animals; do
    # The menu at frame 20; the slide into the screen is over by frame 100.
    # On the piano also the slide halfway, and the end-of-play screen that
    # the back key opens after a note.
    menu="" slide="" end='{"frame":128,"quit":true}'
    if [[ $screen == piano ]]; then
      menu="{\"frame\":20,\"screenshot\":\"$out/menu_$size.png\"}"
      slide="{\"frame\":44,\"screenshot\":\"$out/slide_$size.png\"}"
      end="{\"frame\":130,\"key\":\"back\"}
{\"frame\":155,\"screenshot\":\"$out/end_of_play_$size.png\"}
{\"frame\":156,\"quit\":true}"
    fi
    play windows "$size" <<EOF
$menu
{"frame":30,"touch":0,$(pixel "$size" ${door[$screen]}),"down":true}
{"frame":31,"touch":0,"down":false}
$slide
{"frame":120,"screenshot":"$out/${screen}_$size.png"}
{"frame":121,"touch":1,$(pixel "$size" ${key[$screen]}),"down":true}
{"frame":126,"screenshot":"$out/${screen}_held_$size.png"}
{"frame":127,"touch":1,"down":false}
$end
EOF
    [[ -n $menu ]] && echo "$out/menu_$size.png" "$out/slide_$size.png" "$out/end_of_play_$size.png"
    echo "$out/${screen}_$size.png"
    echo "$out/${screen}_held_$size.png"
  done
  if [[ -x "$shot" ]]; then
    for screen in rm_parental rm_langSel rm_age_input; do
      rm -rf "$work/data"
      run "$shot" --screen "$screen" --window "$size" --data-dir "$work/data" \
        "$out/${screen}_$size.png" 2>/dev/null
      echo "$out/${screen}_$size.png"
    done
  else
    echo "no $shot: the grown-up screens are left out" >&2
  fi
done

# --- the language screen: choosing, downloading and offline (the tiles
# still to download faded beside the no-network badge), at two shapes.
# German is the third tile (English first, then Arabic). The download is
# real: the build's own packs served on 127.0.0.1, each archive trickling
# out over 8 s, so the line over the bar is seen as it counts up. The
# offline run waits out the screen's 150-frame network poll.
if [[ -x "$shot" ]]; then
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  python3 tools/serve_web.py "build/${preset}/packs" "$port" 8 2>/dev/null &
  server=$!
  # Under errexit a failing kill in the trap would end the script with 1: the
  # server is already gone when it was stopped below (reaped or not).
  trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
  sleep 1  # the server is listening
  for size in 1024x575 2400x1080; do
    cat > "$work/langsel.jsonl" <<EOF
{"frame":0,"screenshot":"$out/langsel_choose_$size.png"}
{"frame":2,"touch":0,$(pixel "$size" 132 368),"down":true}
{"frame":3,"touch":0,"down":false}
{"frame":60,"screenshot":"$out/langsel_download_$size.png"}
{"frame":90,"screenshot":"$out/langsel_download_later_$size.png"}
EOF
    rm -rf "$work/data"
    run "$shot" --screen rm_langSel --window "$size" --data-dir "$work/data" \
      --pack-source "http://127.0.0.1:$port/" --then "$work/langsel.jsonl" \
      "$work/langsel_last.png" 2>/dev/null ||
      echo "langsel $size: the download ended before its pictures" >&2
    printf '%s\n' '{"frame":0,"set":{"online":false}}' '{"frame":150,"set":{"online":false}}' \
      > "$work/offline.jsonl"
    rm -rf "$work/data"
    run "$shot" --screen rm_langSel --window "$size" --data-dir "$work/data" \
      --then "$work/offline.jsonl" "$out/langsel_offline_$size.png" 2>/dev/null
    echo "$out/langsel_{choose,download,download_later,offline}_$size.png"
  done
  kill "$server" 2>/dev/null || true
fi

# --- dialogs: the exit, rating and no-network dialogs in a few scripts
# (Latin, Cyrillic, Arabic, Devanagari, Thai, Chinese), one run a language
# and window shape. Each opens a frame before its picture: built by then.
dialogs() {  # lang window
  local prefix
  prefix="$(readlink -f "$out")/dlg"
  {
    printf '{"frame":30,"key":"back"}\n'
    printf '{"frame":34,"screenshot":"%s_exit_%s_%s.png"}\n' "$prefix" "$1" "$2"
    printf '{"frame":35,"notify":{"service":"dev","event":"dialog","kind":"rate_us"}}\n'
    printf '{"frame":38,"screenshot":"%s_rate_%s_%s.png"}\n' "$prefix" "$1" "$2"
    printf '{"frame":39,"notify":{"service":"dev","event":"dialog","kind":"no_inet"}}\n'
    printf '{"frame":42,"screenshot":"%s_noinet_%s_%s.png"}\n' "$prefix" "$1" "$2"
    # The melody keepsake's failures (the kept dialog, with its place, is
    # written from the corner below).
    local frame=43 kind
    for kind in melody_none melody_no_room melody_no_folder; do
      printf '{"frame":%d,"notify":{"service":"dev","event":"dialog","kind":"%s"}}\n' "$frame" "$kind"
      printf '{"frame":%d,"screenshot":"%s_%s_%s_%s.png"}\n' $((frame + 3)) "$prefix" "$kind" "$1" "$2"
      frame=$((frame + 4))
    done
    printf '{"frame":%d,"quit":true}\n' "$frame"
  } > "$work/dialogs.jsonl"
  rm -rf "$work/data"
  run "$game" --platform windows --window "$2" --data-dir "$work/data" --device-lang "$1" \
    --script "$work/dialogs.jsonl" 2>/dev/null
  echo "$out/dlg_{exit,rate,noinet,melody_none,melody_no_room,melody_no_folder}_$1_$2.png"
}
for lang in en ru ar hi th zh; do
  for size in 1024x575 2400x1080; do dialogs "$lang" "$size"; done
done

# The parental gate over the menu, and the parent corner and the language
# screen behind it, reached as a parent does: the menu's button (the lock
# for the corner, the flag for the languages), the gate, the right answer
# (its place found by a headless run of the same seed first), the screen.
# Both buttons are anchored to their corners: their layout points move with
# the view. In English, Russian, Arabic, Hindi, Thai and Chinese.
declare -A parental=([1024x575]="68 67" [2400x1080]="-58.89 67" [1024x768]="68 -29.5")
declare -A flag=([1024x575]="896 64" [2400x1080]="1022.89 64" [1024x768]="896 -32.5")
# The lines of a tap on a layout point at frame 30 (the gate's opener), and
# of a tap on the gate's answer place (0-3) at frame 50.
gate_tap() {  # size x y
  printf '{"frame":30,"touch":0,%s,"down":true}\n{"frame":31,"touch":0,"down":false}' \
    "$(pixel "$1" "$2" "$3")"
}
answer() {  # size place
  printf '{"frame":50,"touch":0,%s,"down":true}\n{"frame":51,"touch":0,"down":false}\n' \
    "$(pixel "$1" $((303 + 150 * $2)) 407.5)"
}
# Prints the answer place that leads from the gate the given lines open to
# SCREEN, tried headless one place at a time on a data folder copied from
# FROM (or a fresh one); nothing when no place does.
gate_answer() {  # size lang gate-lines screen [from]
  local size="$1" lang="$2" gate="$3" screen="$4" from="${5:-}" i
  for i in 0 1 2 3; do
    printf '%s\n%s\n{"frame":100,"dump":true}\n{"frame":101,"quit":true}\n' "$gate" \
      "$(answer "$size" "$i")" > "$work/probe.jsonl"
    rm -rf "$work/data"
    if [[ -n "$from" ]]; then cp -r "$from" "$work/data"; fi
    "$game" --headless --seed 5 --window "$size" --data-dir "$work/data" --device-lang "$lang" \
      --script "$work/probe.jsonl" --trace "$work/probe.trace" 2>/dev/null
    if grep -q "\"screen\":\"$screen\"" "$work/probe.trace"; then echo "$i"; return; fi
  done
}
behind_gate() {  # size lang button-point screen picture-name
  local size="$1" lang="$2" point="$3" screen="$4" name="$5" gate right
  gate="$(gate_tap "$size" $point)"
  right="$(gate_answer "$size" "$lang" "$gate" "$screen")"
  {
    [[ -n "$name" ]] && printf '%s\n{"frame":45,"screenshot":"%s/gate_%s_%s.png"}\n' "$gate" "$out" "$lang" "$size"
    [[ -z "$name" ]] && printf '%s\n' "$gate"
    [[ -n "$right" ]] && printf '%s\n{"frame":110,"screenshot":"%s/%s_%s_%s.png"}\n' \
      "$(answer "$size" "$right")" "$out" "$screen" "$lang" "$size"
    echo '{"frame":111,"quit":true}'
  } > "$work/script.jsonl"
  rm -rf "$work/data"
  run "$game" --seed 5 --window "$size" --data-dir "$work/data" --device-lang "$lang" \
    --script "$work/script.jsonl" 2>/dev/null
  [[ -n "$name" ]] && echo "$out/gate_${lang}_$size.png"
  if [[ -n "$right" ]]; then echo "$out/${screen}_${lang}_$size.png"; else echo "no way into $screen at $size" >&2; fi
}
for size in 1024x575 2400x1080 1024x768; do
  for lang in en ru ar hi th zh; do
    behind_gate "$size" "$lang" "${parental[$size]}" rm_parental gate
    behind_gate "$size" "$lang" "${flag[$size]}" rm_langSel ""
  done
done

# The corner again with a piano recording kept (made by a headless run
# first, left to end by itself): its pill, the render's progress on it a few
# frames after the tap, and the dialog that says where the file went (a
# music folder of the run's own), in English at the three shapes.
printf '%s\n' '{"frame":20,"touch":0,"x":224,"y":384,"down":true}' \
  '{"frame":21,"touch":0,"down":false}' '{"frame":120,"touch":0,"x":950,"y":150,"down":true}' \
  '{"frame":121,"touch":0,"down":false}' '{"frame":160,"touch":0,"x":402,"y":420,"down":true}' \
  '{"frame":161,"touch":0,"down":false}' '{"frame":190,"touch":0,"x":300,"y":420,"down":true}' \
  '{"frame":191,"touch":0,"down":false}' '{"frame":1100,"quit":true}' > "$work/record.jsonl"
rm -rf "$work/recorded"
"$game" --headless --window 1024x575 --data-dir "$work/recorded" --device-lang en \
  --script "$work/record.jsonl" 2>/dev/null
[[ -f "$work/recorded/melody.map" ]] || echo "no recording made for the corner's keepsake" >&2
keepsake() {  # size
  local size="$1" gate right
  gate="$(gate_tap "$size" ${parental[$size]})"
  right="$(gate_answer "$size" en "$gate" rm_parental "$work/recorded")"
  if [[ -z "$right" ]]; then echo "no way into the corner at $size" >&2; return; fi
  {
    printf '%s\n%s\n{"frame":110,"screenshot":"%s/corner_melody_%s.png"}\n' "$gate" \
      "$(answer "$size" "$right")" "$out" "$size"
    printf '{"frame":120,"touch":0,%s,"down":true}\n{"frame":121,"touch":0,"down":false}\n' \
      "$(pixel "$size" 440 100)"
    printf '{"frame":134,"screenshot":"%s/corner_keeping_%s.png"}\n' "$out" "$size"
    printf '{"frame":300,"screenshot":"%s/corner_kept_%s.png"}\n{"frame":301,"quit":true}\n' \
      "$out" "$size"
  } > "$work/script.jsonl"
  rm -rf "$work/data" "$work/music"
  cp -r "$work/recorded" "$work/data"
  XDG_MUSIC_DIR="$work/music" run "$game" --seed 5 --window "$size" --data-dir "$work/data" \
    --device-lang en --script "$work/script.jsonl" 2>/dev/null
  echo "$out/corner_{melody,keeping,kept}_$size.png"
}
for size in 1024x575 2400x1080 1024x768; do keepsake "$size"; done

# --- the age gate: as the ads stand-in's
# consent flow asks for it on Android (it opens at frame 152), first with
# the year field blinking, then with the picker open on its placeholder
# row and after a tap one row down, in English, German, Russian, Arabic,
# Hindi, Thai and Chinese at the three shapes.
age_gate() {  # lang size
  local p="$out/age_gate_$1_$2"
  cat > "$work/gate.jsonl" <<EOF
{"frame":168,"screenshot":"${p}.png"}
{"frame":170,"touch":0,$(pixel "$2" 512 287),"down":true}
{"frame":171,"touch":0,"down":false}
{"frame":180,"screenshot":"${p}_picker.png"}
{"frame":185,"touch":0,$(pixel "$2" 512 367),"down":true}
{"frame":186,"touch":0,"down":false}
{"frame":200,"screenshot":"${p}_picked.png"}
{"frame":201,"quit":true}
EOF
  rm -rf "$work/data"
  run "$game" --platform android --window "$2" --data-dir "$work/data" --device-lang "$1" \
    --ads-consent age_gate --script "$work/gate.jsonl" 2>/dev/null
  echo "${p}.png ${p}_picker.png ${p}_picked.png"
}
for size in 1024x575 2400x1080 1024x768; do
  for lang in en de ru ar hi th zh; do age_gate "$lang" "$size"; done
done

# --- the badge keeps out of the way: on Windows (it arrives 30 frames after
# the menu starts), the menu with the badge; the parental gate a tap on it
# opens (the badge hidden); the exit dialog held open past the badge's life
# (hidden still); and the menu once the dialog is closed (the badge back).
# The badge's place is read from a headless run's state first.
badge() {  # size
  local at
  printf '{"frame":60,"dump":true}\n{"frame":61,"quit":true}\n' > "$work/probe.jsonl"
  rm -rf "$work/data"
  "$game" --headless --platform windows --window "$1" --data-dir "$work/data" --device-lang en \
    --script "$work/probe.jsonl" --trace "$work/probe.trace" 2>/dev/null
  at="$(python3 -c '
import json, sys
for line in open(sys.argv[1]):
    j = json.loads(line)
    for e in j.get("state", {}).get("entities", []):
        if e["type"] == "ipromo": print(e["x"], e["y"])' "$work/probe.trace")"
  [[ -n "$at" ]] || { echo "no badge at $1" >&2; return; }
  play windows "$1" <<EOF
{"frame":60,"screenshot":"$out/menu_badge_$1.png"}
{"frame":62,"touch":0,$(pixel "$1" $at),"down":true}
{"frame":63,"touch":0,"down":false}
{"frame":75,"screenshot":"$out/badge_gate_$1.png"}
{"frame":80,"key":"back"}
{"frame":82,"key":"back"}
{"frame":330,"screenshot":"$out/badge_exit_$1.png"}
{"frame":332,"key":"back"}
{"frame":345,"screenshot":"$out/badge_back_$1.png"}
{"frame":346,"quit":true}
EOF
  echo "$out/menu_badge_$1.png $out/badge_{gate,exit,back}_$1.png"
}
for size in 1024x575 2400x1080 1024x768; do badge "$size"; done
