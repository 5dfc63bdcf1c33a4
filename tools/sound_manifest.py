#!/usr/bin/env python3
"""Writes the sounds manifest: name -> included path and length in seconds.

The game reads lengths from it, so it never decodes a sound to time it.

Usage: sound_manifest.py OUT.json ASSETS_DIR SOXI NAME=PATH...
(PATH relative to ASSETS_DIR, e.g. snd_start_logo=sound/snd_start_logo.ogg)
"""

import json
import os
import subprocess
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: sound_manifest.py OUT.json ASSETS_DIR SOXI NAME=PATH...")
    out, root, soxi = sys.argv[1], sys.argv[2], sys.argv[3]
    sounds = {}
    for entry in sys.argv[4:]:
        name, sep, path = entry.partition("=")
        if not sep or not name or not path:
            sys.exit(f"sound_manifest.py: expected NAME=PATH, got {entry!r}")
        seconds = subprocess.run([soxi, "-D", os.path.join(root, path)], check=True,
                                 capture_output=True, text=True).stdout.strip()
        sounds[name] = {"path": path, "length": round(float(seconds), 4)}
    with open(out, "w", encoding="utf-8") as file:
        json.dump(sounds, file, indent=2, sort_keys=True)
        file.write("\n")


if __name__ == "__main__":
    main()
