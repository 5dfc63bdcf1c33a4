#!/usr/bin/env python3
"""How the built notes add up when fingers rest on keys: each finger's note
is struck again every PERIOD frames (30 frames a second) for SECONDS, as
many fingers as notes are given, mixed as the game's mixer mixes them (a
mono sound at unity on both speakers, at most 32 voices, the oldest taken
for a new one, then the bus limiter that holds the mix at -2.5 dBFS,
platform/audio/limiter.h). Prints the mix's peak before and after the
limiter, its deepest gain reduction and its loudness (tools/loudness.py, one
channel of the mono mix).

Usage: mix_check.py [--sox SOX] [--period FRAMES] [--seconds S] SOUND.ogg...
"""

import argparse
import math
import os
import sys

import numpy as np

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

RATE, VOICES, KNEE, RELEASE = 48000, 32, 0.75, 0.15


def mix(sounds, period, seconds):
    n = round(seconds * RATE)
    step = round(period * RATE / 30)
    starts = sorted((t, k) for k in range(len(sounds)) for t in range(0, n, step))
    out = np.zeros(n)
    playing = []  # (start, sound) of the voices sounding, oldest first
    for t, k in starts:
        playing = [(s, j) for s, j in playing if s + len(sounds[j]) > t]
        if len(playing) >= VOICES:
            s, j = playing.pop(0)  # stolen: cut where the new one starts
            end = min(n, s + len(sounds[j]))
            out[t:end] -= sounds[j][t - s:end - s]
        playing.append((t, k))
        end = min(n, t + len(sounds[k]))
        out[t:end] += sounds[k][:end - t]
    return out


def limit(x):
    release = 1 - math.exp(-1 / (RELEASE * RATE))
    gain, out, lowest = 1.0, np.empty_like(x), 1.0
    for i, v in enumerate(np.abs(x)):
        if v * gain > KNEE:
            gain = KNEE / v
        else:
            gain = min(1.0, gain + (1 - gain) * release)
            if v * gain > KNEE:
                gain = KNEE / v
        out[i] = x[i] * gain
        lowest = min(lowest, gain)
    return out, lowest


def db(x):
    return 20 * math.log10(max(x, 1e-12))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--period", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=6.0)
    parser.add_argument("sounds", nargs="+")
    args = parser.parse_args()
    sounds = [np.asarray(loudness.decode(p, args.sox, RATE)[1][0], dtype=np.float64)
              for p in args.sounds]
    dry = mix(sounds, args.period, args.seconds)
    wet, lowest = limit(dry)
    lufs = loudness.integrated([wet.astype(np.float32).tolist()], RATE)
    print(f"{len(sounds)} finger(s) every {args.period} frames: "
          f"peak {db(np.max(np.abs(dry))):+.2f} dBFS before the limiter, "
          f"{db(np.max(np.abs(wet))):+.2f} after, deepest gain "
          f"{db(lowest):+.2f} dB, {lufs:.2f} LUFS")


if __name__ == "__main__":
    main()
