#!/usr/bin/env python3
"""Speaks one language's voice lines with espeak-ng and levels them like every
other game sound (level_sound.py: the shared loudness, 48 kHz OGG Vorbis).

The lines and their file names are in lines.json next to this script: per
language, the espeak-ng voice, the lines in the names' order, and optionally
"say", what to feed espeak-ng for a line its dictionary misreads. The
folder gets NAME.ogg for each line and sounds.json (name -> path, relative to
the folder, and length in seconds, as the game's own manifest). espeak-ng and
sox -R are deterministic, so a rebuild writes the same files.

Usage: voice_lines.py [--espeak E] [--sox S] [--soxi SI] [--target LUFS]
                      [--ceiling DBTP] LANG OUT_DIR
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # the tools folder is the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
RATE = 48000  # every game sound's rate
# espeak-ng's default is brisk for a small child; words per minute.
SPEED = 140
# Speech is made ready for the leveller as for any voice mix: espeak-ng's
# leading and trailing silence is trimmed (a short pad stays, so no word
# starts with a click), and a fast compressor tames synthetic speech's peaks
# (its stops are bursts 20 dB above the vowels' level), which the leveller's
# true-peak ceiling would otherwise refuse. The gentlest setting that lets a
# line level is used: attack,release seconds; (input dB, output dB) points;
# make-up dB; look-ahead seconds.
TRIM = ["highpass", "80",
        "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse"]
COMPRESSORS = [
    ("0.002,0.1", "6:-70,-70,-50,-30,-20,-18,0,-12", "-3", "0.002"),  # about 2:1 above -50 dBFS
    ("0.002,0.1", "6:-70,-70,-50,-26,-30,-20,0,-14", "-2", "0.002"),  # 3:1 above -30
    ("0.002,0.1", "6:-80,-80,-60,-30,-40,-22,0,-14", "-2", "0.002"),  # 3:1 from -60
    ("0.001,0.05", "6:-70,-70,-50,-30,-20,-18,0,-12", "-3", "0.001"),  # quicker, for hard stops
    ("0.001,0.05", "6:-80,-80,-60,-26,-40,-20,0,-16", "-1", "0.001"),  # 4:1 above -40
]
PAD = ["pad", "0.02", "0.05"]


def compressed(setting):
    times, points, makeup, delay = setting
    return ["compand", times, points, makeup, "-70", delay]


def lines_for(lang):
    with open(os.path.join(HERE, "lines.json"), encoding="utf-8") as file:
        table = json.load(file)
    entry = table["languages"].get(lang)
    if entry is None:
        sys.exit(f"voice_lines.py: no lines for language {lang!r}")
    # "say" gives, by name, what espeak-ng is fed instead of a line its
    # dictionary misreads (pinyin for a Chinese word it doubles, say).
    spoken = [entry.get("say", {}).get(name, line) for name, line in zip(table["names"], entry["lines"])]
    return entry["voice"], list(zip(table["names"], spoken))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--espeak", default="espeak-ng")
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--soxi", default="soxi")
    parser.add_argument("--target", default="-18")
    parser.add_argument("--ceiling", default="-1")
    parser.add_argument("lang")
    parser.add_argument("out_dir")
    args = parser.parse_args()

    voice, lines = lines_for(args.lang)
    os.makedirs(args.out_dir, exist_ok=True)
    entries = []
    with tempfile.TemporaryDirectory() as work:
        for name, text in lines:
            spoken = os.path.join(work, name + ".spoken.wav")
            raw = os.path.join(work, name + ".wav")
            subprocess.run([args.espeak, "-v", voice, "-s", str(SPEED), "-w", spoken, text],
                           check=True)
            for setting in COMPRESSORS:
                subprocess.run([args.sox, "-V1", "-R", spoken, "-r", str(RATE), raw] + TRIM +
                               compressed(setting) + PAD, check=True)
                levelled = subprocess.run(
                    [sys.executable, os.path.join(TOOLS, "level_sound.py"), "--sox", args.sox,
                     "--target", args.target, "--ceiling", args.ceiling, raw,
                     os.path.join(args.out_dir, name + ".ogg")], capture_output=True, text=True)
                if levelled.returncode == 0:
                    break
            else:
                sys.exit(f"voice_lines.py: {args.lang} {name}: {levelled.stderr.strip()}")
            entries.append(f"{name}={name}.ogg")
    subprocess.run([sys.executable, os.path.join(TOOLS, "sound_manifest.py"),
                    os.path.join(args.out_dir, "sounds.json"), args.out_dir, args.soxi] + entries,
                   check=True)


if __name__ == "__main__":
    main()
