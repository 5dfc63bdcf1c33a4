#!/usr/bin/env python3
"""Levels a synthesised sound to a target integrated loudness and encodes it
as OGG Vorbis, with its true peak kept at or below a ceiling.

The gain brings the sound to the target (loudness.py); when that would lift
its peaks above the ceiling, a look-ahead limiter bends only those peaks
down (a few milliseconds of attack, a smooth release), and the gain is
raised again for the loudness the limiting took. The encoded file is then
measured, since encoding moves peaks and loudness a little, and the gain or
the limit corrected until both hold. Every step is deterministic (sox -R),
so a rebuild writes the same file.

The output is at the mixer's rate, 48 kHz, so the game never resamples a
sound of its own; a raw file at another rate is converted by sox's
band-limited resampler first.

Usage: level_sound.py [--sox SOX] [--target LUFS] [--ceiling DBTP] [--quality Q] [--rate HZ]
                      RAW OUT.ogg
"""

import argparse
import array
import collections
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

LOOKAHEAD_SECONDS = 0.0015  # the limiter's attack
RELEASE_SECONDS = 0.06      # its recovery time constant
AUDIBLE = 10 ** (-0.1 / 20)  # a gain below this counts as limiting
LOUDNESS_TOLERANCE = 0.05   # LU
ATTEMPTS = 8


def db_to_gain(db):
    return 10 ** (db / 20)


def limit(samples, rate, threshold):
    """`samples` with every sample at most `threshold` (linear) in size, by a
    gain that falls over the look-ahead before a peak and recovers after it.
    Returns the limited samples and the number of samples it turned down by
    more than 0.1 dB (the release approaches unity without reaching it)."""
    n = len(samples)
    ahead = max(1, round(LOOKAHEAD_SECONDS * rate))
    need = [min(1.0, threshold / abs(x)) if x else 1.0 for x in samples]
    if min(need, default=1.0) >= 1.0:
        return samples, 0
    # Smallest need over [i, i + ahead]: a sliding-window minimum.
    window = collections.deque()
    floor = [1.0] * n
    for i in range(n + ahead):
        if i < n:
            while window and need[window[-1]] >= need[i]:
                window.pop()
            window.append(i)
        start = i - ahead
        if start >= 0:
            while window[0] < start:
                window.popleft()
            floor[start] = need[window[0]]
    # Release: the gain climbs back towards 1 no faster than its time constant.
    recover = 1 - math.exp(-1 / (RELEASE_SECONDS * rate))
    g = 1.0
    for i in range(n):
        g = min(floor[i], g + (1 - g) * recover)
        floor[i] = g
    # A box average over the look-ahead: each sample's gain is a mean of
    # values that all cover it, so it never exceeds its own need.
    out = array.array("f", samples)
    span = ahead + 1
    total = float(span)  # the window starts on unity gain
    turned = 0
    for i in range(n):
        total += floor[i] - (floor[i - span] if i >= span else 1.0)
        gain = min(total / span, need[i])  # the minimum also absorbs rounding in the sum
        turned += gain < AUDIBLE
        out[i] = samples[i] * gain
    return out, turned


def scaled(channels, gain):
    return [array.array("f", (x * gain for x in c)) for c in channels]


def encode(channels, rate, out, sox, quality):
    count = len(channels)
    data = array.array("f", bytes(4 * count * len(channels[0])))
    for c, samples in enumerate(channels):
        data[c::count] = samples
    if sys.byteorder == "big":
        data.byteswap()
    subprocess.run([sox, "-V1", "-R", "-t", "f32", "-L", "-r", str(rate), "-c", str(count), "-",
                    "-C", str(quality), out], input=data.tobytes(), check=True)


def level(raw, out, sox, target, ceiling, quality, rate):
    rate, channels = loudness.decode(raw, sox, rate)
    start = loudness.integrated(channels, rate)
    if start == loudness.SILENT:
        sys.exit(f"level_sound.py: {raw} is silent")
    gain_db = target - start
    limit_db = ceiling - 0.3  # the sample peak limit; true and encoded peaks sit a little above
    for _ in range(ATTEMPTS):
        gained = scaled(channels, db_to_gain(gain_db))
        turned = 0
        if loudness.peak_db(gained) > limit_db:
            limited = [limit(c, rate, db_to_gain(limit_db)) for c in gained]
            gained = [c for c, _ in limited]
            turned = sum(t for _, t in limited)
        encode(gained, rate, out, sox, quality)
        got = loudness.measure(out, sox)
        off = target - got["lufs"]
        over = max(got["true_peak_db"], got["peak_db"]) - ceiling
        if abs(off) <= LOUDNESS_TOLERANCE and over <= 0:
            break
        gain_db += off
        if over > 0:
            limit_db -= over + 0.05
    else:
        os.remove(out)
        sys.exit(f"level_sound.py: {raw}: no gain gives {target} LUFS under {ceiling} dBTP")
    print(f"{os.path.basename(out)}: {start:.2f} LUFS raw, gain {gain_db:+.2f} dB, "
          f"{turned} samples limited -> {got['lufs']:.2f} LUFS, peak {got['peak_db']:.2f} dBFS, "
          f"true peak {got['true_peak_db']:.2f} dBTP")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--target", type=float, default=-18.0, help="integrated loudness, LUFS")
    parser.add_argument("--ceiling", type=float, default=-1.0, help="highest true peak, dBTP")
    parser.add_argument("--quality", type=int, default=3, help="Vorbis quality, 0-10")
    parser.add_argument("--rate", type=int, default=48000, help="output sample rate, Hz")
    parser.add_argument("raw")
    parser.add_argument("out")
    args = parser.parse_args()
    level(args.raw, args.out, args.sox, args.target, args.ceiling, args.quality, args.rate)


if __name__ == "__main__":
    main()
