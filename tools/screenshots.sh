#!/usr/bin/env bash
# Writes PNG pictures of the start screen and the main menu at a few window
# shapes, for reviewing layout and art. Needs a built tree (scripts/run or
# scripts/test) and xvfb-run when there is no display.
#   tools/screenshots.sh [OUT_DIR] [PRESET]
set -euo pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."
out="${1:-screenshots}"
preset="${2:-release}"
game="build/${preset}/app/tinytunes"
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
