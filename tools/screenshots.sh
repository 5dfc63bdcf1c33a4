#!/usr/bin/env bash
# Writes PNG pictures of the start screen and the main menu at a few window
# shapes, for reviewing layout and art. Needs a built tree (scripts/run or
# scripts/test) and xvfb-run when there is no display.
#   tools/screenshots.sh [OUT_DIR] [PRESET]
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."
out="${1:-screenshots}"
preset="${2:-release}"
game="build/${preset}/platform/tinytunes"
[[ -x "$game" ]] || { echo "no $game: build the $preset preset first" >&2; exit 2; }
mkdir -p "$out"
run() {
  if [[ -n "${DISPLAY:-}" ]]; then "$@"; else xvfb-run -a -s "-screen 0 2600x1400x24" "$@"; fi
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shoot() {  # name platform window frame
  printf '{"frame":%d,"screenshot":"%s"}\n{"frame":%d,"quit":true}\n' \
    "$4" "$(readlink -f "$out")/$1.png" "$(($4 + 1))" > "$work/script.jsonl"
  rm -rf "$work/data"
  run "$game" --platform "$2" --window "$3" --data-dir "$work/data" --device-lang en \
    --script "$work/script.jsonl" 2>/dev/null
  echo "$out/$1.png"
}
shoot start_splash android 1024x575 40
for size in 1024x575 2400x1080 1024x768; do shoot "menu_${size}" windows "$size" 20; done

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
    printf '{"frame":43,"quit":true}\n'
  } > "$work/dialogs.jsonl"
  rm -rf "$work/data"
  run "$game" --platform windows --window "$2" --data-dir "$work/data" --device-lang "$1" \
    --script "$work/dialogs.jsonl" 2>/dev/null
  echo "$out/dlg_{exit,rate,noinet}_$1_$2.png"
}
for lang in en ru ar hi th zh; do
  for size in 1024x575 2400x1080; do dialogs "$lang" "$size"; done
done

# The parental gate over the menu, and the parent corner behind it. Touches
# are layout points mapped to the window as the view fits it; the right
# answer's place is found by a headless run of the same seed first.
grown_ups() {  # size
  local w="${1%x*}" h="${1#*x}"
  to_px() {  # lx ly [corner] -> window pixels; with "corner", lx ly are from the view's top left
    awk -v w="$w" -v h="$h" -v lx="$1" -v ly="$2" -v corner="${3:-}" 'BEGIN {
      dw = w; dh = h; if (dw < dh) { t = dw; dw = dh; dh = t }
      r = dw / dh; if (r > 1440 / 575) r = 1440 / 575; if (r < 1024 / 800) r = 1024 / 800
      if (r > 1024 / 575) { gw = r * 575; gh = 575; pw = dh * r; ph = dh }
      else { gw = 1024; gh = 1024 / r; pw = dw; ph = dw / r }
      vx = (1024 - gw) / 2; vy = (575 - gh) / 2
      if (corner != "") { lx += vx; ly += vy }
      printf "\"x\":%.1f,\"y\":%.1f", (w - pw) / 2 + (lx - vx) * pw / gw, (h - ph) / 2 + (ly - vy) * ph / gh }'
  }
  local corner gate right=""
  corner="$(to_px 68 67 corner)"  # the parent-corner button, anchored to its corner
  gate='{"frame":30,"touch":0,'"$corner"',"down":true}
{"frame":31,"touch":0,"down":false}'
  for i in 0 1 2 3; do
    printf '%s\n{"frame":50,"touch":0,%s,"down":true}\n{"frame":51,"touch":0,"down":false}\n{"frame":100,"dump":true}\n{"frame":101,"quit":true}\n' \
      "$gate" "$(to_px $((303 + 150 * i)) 407.5)" > "$work/probe.jsonl"
    rm -rf "$work/data"
    "$game" --headless --seed 5 --window "$1" --data-dir "$work/data" --device-lang en \
      --script "$work/probe.jsonl" --trace "$work/probe.trace" 2>/dev/null
    if grep -q '"screen":"rm_parental"' "$work/probe.trace"; then right="$i"; break; fi
  done
  printf '%s\n{"frame":45,"screenshot":"%s"}\n' "$gate" "$(readlink -f "$out")/gate_$1.png" \
    > "$work/script.jsonl"
  if [[ -n "$right" ]]; then
    printf '{"frame":50,"touch":0,%s,"down":true}\n{"frame":51,"touch":0,"down":false}\n{"frame":100,"screenshot":"%s"}\n' \
      "$(to_px $((303 + 150 * right)) 407.5)" "$(readlink -f "$out")/corner_$1.png" >> "$work/script.jsonl"
  fi
  echo '{"frame":101,"quit":true}' >> "$work/script.jsonl"
  rm -rf "$work/data"
  run "$game" --seed 5 --window "$1" --data-dir "$work/data" --device-lang en \
    --script "$work/script.jsonl" 2>/dev/null
  echo "$out/gate_$1.png"
  [[ -n "$right" ]] && echo "$out/corner_$1.png" || echo "no way into the corner at $1" >&2
}
for size in 1024x575 2400x1080 1024x768; do grown_ups "$size"; done
