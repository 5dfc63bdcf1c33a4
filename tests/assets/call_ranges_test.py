#!/usr/bin/env python3
"""Each built animal call inside the range of figures it reached when it was
made, measured as tools/call_features.py measures them (spectral flatness,
pitch jitter, pitch breaks, attack time, spectral centre, per burst). The
calls were tuned against recordings of the real animals, used only for
measuring (their figures are in the comments below; a goat is measured on a
sheep's bleat, the closest recording there was); a change that turns a call
back into a clean tone, softens a bark's attack or dulls a voice falls
outside.

Usage: call_ranges_test.py TOOLS_DIR SOX ASSETS_DIR
"""

import os
import sys

TOOLS, SOX, ASSETS = sys.argv[1:4]
sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, TOOLS)
import call_features  # noqa: E402

# animal -> feature -> (lowest, highest) allowed; the real animal's range
# as measured, where there was a recording, is in the comment (flatness,
# jitter, breaks, attack, centre).
WINDOWS = {
    # real: 0.005-0.018, 5.8-10.4 c, 0.11-0.12, 113-175 ms, 1626-1854 Hz
    "cat": {"flatness": (0.004, 0.025), "jitter": (4, 20), "breaks": (0, 0.2),
            "attack": (80, 220), "centre": (1450, 1900)},
    # real (three recordings): 0.008-0.017, 17-77 c, 0.30-0.60, 21-92 ms, 571-699 Hz
    "dog": {"flatness": (0.006, 0.025), "jitter": (15, 100), "breaks": (0.15, 0.7),
            "attack": (10, 100), "centre": (500, 720)},
    # real: 0.005-0.035, 0-25 c, 0-0.46, 26-204 ms, 1302-1573 Hz
    "duck": {"flatness": (0.004, 0.045), "jitter": (2, 40), "breaks": (0, 0.5),
             "attack": (20, 210), "centre": (1200, 1600)},
    # real: 0.007-0.031, 25-27 c, 0.39-0.56, 107-154 ms, 1528-1573 Hz
    "horse": {"flatness": (0.006, 0.045), "jitter": (15, 50), "breaks": (0, 0.6),
              "attack": (70, 220), "centre": (1400, 1650)},
    # real (two moos): 0.023-0.033, 3.6-30 c, 0.02-0.34, 186 ms, 788-875 Hz
    "cow": {"flatness": (0.015, 0.045), "jitter": (3, 40), "breaks": (0.01, 0.4),
            "attack": (110, 260), "centre": (720, 900)},
    # real (a sheep): 0.285 (with the recording's hiss), 2.1 c, 0.03, 209 ms, 1976 Hz
    "goat": {"flatness": (0.1, 0.35), "jitter": (1.5, 15), "breaks": (0, 0.15),
             "attack": (180, 280), "centre": (1700, 2200)},
    # no recording: a harsh, noisy squawk, bright, torn open at once
    "parrot": {"flatness": (0.05, 0.2), "jitter": (5, 60), "breaks": (0.05, 0.5),
               "attack": (2, 30), "centre": (1800, 2800)},
    # no recording: a howl is near a pure tone that swells in slowly
    "wolf": {"flatness": (0, 0.005), "jitter": (0, 25), "breaks": (0, 0.25),
             "attack": (120, 400), "centre": (450, 700)},
}


def main():
    failures = []
    print(f"{'call':<8} {'feature':<9} {'measured':>17} {'allowed':>17}")
    for animal, window in WINDOWS.items():
        path = os.path.join(ASSETS, "sound", f"snd_third_room_{animal}.ogg")
        if not os.path.exists(path):
            failures.append(f"{path} was not built")
            continue
        figures = call_features.summary(call_features.analyse(path, SOX))
        for feature, (lo, hi) in window.items():
            low, high = figures[feature]
            print(f"{animal:<8} {feature:<9} {low:>8.3f}-{high:<8.3f} {lo:>8.3f}-{hi:<8.3f}")
            if not (lo <= low and high <= hi):  # NaN (nothing voiced) fails too
                failures.append(f"{animal}: {feature} {low:.3f}-{high:.3f} outside {lo}-{hi}")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
