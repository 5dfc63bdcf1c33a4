#!/usr/bin/env python3
"""Every built game sound at one loudness: the piano notes, the cats' meows,
the animal calls and the background tune (and the other sounds the build
levels with them) within 2 LU of each other and 1 LU of the target, none
clipping and none above the true-peak ceiling; all at the mixer's 48 kHz, so
the game never resamples its own sounds. Prints the table.

Usage: sound_levels_test.py TOOLS_DIR SOX ASSETS_DIR TARGET_LUFS CEILING_DBTP
"""

import concurrent.futures
import glob
import os
import sys

TOOLS, SOX, ASSETS = sys.argv[1], sys.argv[2], sys.argv[3]
TARGET, CEILING = float(sys.argv[4]), float(sys.argv[5])
sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, TOOLS)
import loudness  # noqa: E402

MAX_SPREAD = 2.0   # LU between the loudest and the quietest
MAX_OFF_TARGET = 1.0  # LU
RATE = 48000  # Hz

# The music screens' sounds; each must be there.
MUSIC = ([f"snd_first_room_piano_{k}" for k in "abcdefgh"]
         + [f"snd_second_room_{k}" for k in range(1, 9)]
         + [f"snd_third_room_{a}" for a in
            ("cat", "dog", "horse", "wolf", "duck", "cow", "goat", "parrot")]
         + ["snd_noteSound"])


def measure(path):
    return {**loudness.measure(path, SOX), "rate": loudness.file_info(path, SOX)[0]}


def main():
    folder = os.path.join(ASSETS, "sound")
    paths = sorted(glob.glob(os.path.join(folder, "*.ogg")))
    names = [os.path.splitext(os.path.basename(p))[0] for p in paths]
    failures = [f"{name}.ogg was not built" for name in MUSIC if name not in names]
    with concurrent.futures.ProcessPoolExecutor() as pool:
        results = dict(zip(names, pool.map(measure, paths)))

    print(f"{'sound':<28} {'LUFS':>8} {'peak dBFS':>10} {'true dBTP':>10}")
    for name, r in results.items():
        print(f"{name:<28} {loudness.fmt(r['lufs']):>8} {loudness.fmt(r['peak_db']):>10} "
              f"{loudness.fmt(r['true_peak_db']):>10}")
        if r["lufs"] == loudness.SILENT:
            failures.append(f"{name} is silent")
        elif abs(r["lufs"] - TARGET) > MAX_OFF_TARGET:
            failures.append(f"{name} reads {r['lufs']:.2f} LUFS, target {TARGET:g}")
        if r["rate"] != RATE:
            failures.append(f"{name} is at {r['rate']} Hz, not {RATE}")
        if r["peak_db"] >= 0:
            failures.append(f"{name} clips (sample peak {r['peak_db']:.2f} dBFS)")
        if r["true_peak_db"] > CEILING:
            failures.append(f"{name} has a true peak of {r['true_peak_db']:.2f} dBTP, "
                            f"above {CEILING:g}")
    heard = {n: r["lufs"] for n, r in results.items() if r["lufs"] != loudness.SILENT}
    if heard:
        loudest, quietest = max(heard, key=heard.get), min(heard, key=heard.get)
        spread = heard[loudest] - heard[quietest]
        print(f"spread {spread:.2f} LU: {quietest} {heard[quietest]:.2f} to "
              f"{loudest} {heard[loudest]:.2f} LUFS (at most {MAX_SPREAD:g})")
        if spread > MAX_SPREAD:
            failures.append(f"{quietest} and {loudest} differ by {spread:.2f} LU")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
