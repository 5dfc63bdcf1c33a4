#!/usr/bin/env python3
"""Every built game sound at its loudness: the piano notes, the cats' meows,
the animal calls and the tunes (and the other sounds the build levels with
them) within 0.05 LU of the target, the interface sounds within 0.05 LU of
theirs, a few LU lower; none clipping and none above the true-peak ceiling;
all at the mixer's 48 kHz, so the game never resamples its own sounds.
Prints the table.

Usage: sound_levels_test.py TOOLS_DIR SOX ASSETS_DIR TARGET_LUFS INTERFACE_LUFS CEILING_DBTP
"""

import concurrent.futures
import glob
import os
import sys

TOOLS, SOX, ASSETS = sys.argv[1], sys.argv[2], sys.argv[3]
TARGET, INTERFACE, CEILING = (float(a) for a in sys.argv[4:7])
sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, TOOLS)
import loudness  # noqa: E402

MAX_OFF_TARGET = 0.05  # LU, what the leveller promises
RATE = 48000  # Hz
INTERFACE_SOUNDS = {"fx_button"}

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
        else:
            target = INTERFACE if name in INTERFACE_SOUNDS else TARGET
            if abs(r["lufs"] - target) > MAX_OFF_TARGET:
                failures.append(f"{name} reads {r['lufs']:.2f} LUFS, target {target:g}")
        if r["rate"] != RATE:
            failures.append(f"{name} is at {r['rate']} Hz, not {RATE}")
        if r["peak_db"] >= 0:
            failures.append(f"{name} clips (sample peak {r['peak_db']:.2f} dBFS)")
        if r["true_peak_db"] > CEILING:
            failures.append(f"{name} has a true peak of {r['true_peak_db']:.2f} dBTP, "
                            f"above {CEILING:g}")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
