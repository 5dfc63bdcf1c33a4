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
