#!/usr/bin/env bash
# `cmake --install` puts the build's published packs beside the included
# files, byte for byte, where the installed program looks for them.
# Arguments: cmake, the build folder.
set -euo pipefail
cmake="$1" build="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
installed="$prefix/share/tinytunes/packs"
[[ -f "$prefix/share/tinytunes/assets/images.json" ]] || { echo "FAIL: no included files" >&2; exit 1; }
if ! diff -r "$build/packs" "$installed"; then
  echo "FAIL: the installed packs differ from the published ones" >&2
  exit 1
fi
echo "installed packs: ok"
