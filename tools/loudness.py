#!/usr/bin/env python3
"""Loudness of sound files: integrated loudness (ITU-R BS.1770-4, EBU R128),
sample peak and true peak.

Integrated loudness: K-weighting (a high shelf near 1.7 kHz, +4 dB, then a
high pass near 38 Hz, both derived for the file's own sample rate), mean
square over 400 ms blocks that start every 100 ms, an absolute gate at
-70 LUFS and a relative gate 10 LU below the loudness of the blocks that pass
it. Every channel counts with weight 1 (left, right, centre; no surround
weights), so a mono file is one channel: a full-scale 997 Hz sine in mono
reads -3.01 LUFS, the same sine in both channels of a stereo file 0.00.
A mono sound played on both speakers is therefore heard 3 LU louder than it
reads here.

A sound shorter than one block is measured as one block, the sound followed
by silence, as it is heard on its own: a 100 ms beep reads 6 LU lower than
the same tone held, so short sounds are levelled up a little, as the ear
(which sums loudness over a few hundred milliseconds) needs. The value joins
the blocked measure continuously at 400 ms.

Sample peak: the largest sample, decoded as the game decodes it. True peak:
the largest sample after sox resamples the file to 192 kHz (4x for 48 kHz,
more for 44.1 kHz), which finds the peaks between samples that a
reconstruction filter makes.

Samples come from sox (decoded as 32-bit floats), everything else is the
standard library, so the asset build and the tests need nothing more.

Usage: loudness.py [--sox SOX] [--json] FILE...
"""

import argparse
import array
import json
import math
import os
import subprocess
import sys

BLOCK_SECONDS = 0.4
HOP_SECONDS = 0.1  # 75 % overlap
ABSOLUTE_GATE = -70.0  # LUFS
RELATIVE_GATE = -10.0  # LU below the absolutely gated loudness
TRUE_PEAK_RATE = 192000
SILENT = float("-inf")


def kweighting(rate):
    """The two K-weighting biquads for `rate` Hz, as ((b0, b1, b2), (a1, a2))
    pairs with a0 = 1. At 48 kHz they are the coefficients BS.1770 lists."""
    # Stage 1: the head's high shelf.
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_poles = (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    # Stage 2: the RLB high pass.
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass_poles = (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return (shelf, shelf_poles), ((1.0, -2.0, 1.0), highpass_poles)


def _weighted_squares(samples, rate):
    """Squares of the K-weighted signal (both biquads, direct form I)."""
    ((b0, b1, b2), (a1, a2)), ((c0, c1, c2), (d1, d2)) = kweighting(rate)
    x1 = x2 = y1 = y2 = z1 = z2 = 0.0
    out = array.array("d", bytes(8 * len(samples)))
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        z = c0 * y + c1 * y1 + c2 * y2 - d1 * z1 - d2 * z2
        x2, x1, y2, y1, z2, z1 = x1, x, y1, y, z1, z
        out[i] = z * z
    return out


def _lufs(power):
    return -0.691 + 10 * math.log10(power) if power > 0 else SILENT


def block_powers(channels, rate):
    """Channel-summed mean square of the K-weighted signal per 400 ms block."""
    hop = round(HOP_SECONDS * rate)
    block = 4 * hop
    length = len(channels[0]) if channels else 0
    if length == 0:
        return []
    count = 1 if length < block else (length - block) // hop + 1
    hops = count + 3
    power = [0.0] * hops
    for samples in channels:
        squares = _weighted_squares(samples, rate)
        for h in range(min(hops, -(-length // hop))):
            power[h] += math.fsum(squares[h * hop:(h + 1) * hop])
    return [sum(power[j:j + 4]) / block for j in range(count)]


def integrated(channels, rate):
    """Gated integrated loudness in LUFS; -inf for silence."""
    powers = block_powers(channels, rate)
    passed = [p for p in powers if _lufs(p) > ABSOLUTE_GATE]
    if not passed:
        return SILENT
    relative = _lufs(sum(passed) / len(passed)) + RELATIVE_GATE
    gated = [p for p in passed if _lufs(p) > relative]
    return _lufs(sum(gated) / len(gated))


def peak_db(channels):
    top = max((max(map(abs, c), default=0.0) for c in channels), default=0.0)
    return 20 * math.log10(top) if top > 0 else SILENT


def file_info(path, sox="sox"):
    """(rate, channels) of a sound file, as sox reads it."""
    def ask(flag):
        return int(float(subprocess.run([sox, "--i", flag, path], check=True,
                                        capture_output=True, text=True).stdout))
    return ask("-r"), ask("-c")


def decode(path, sox="sox", rate=None):
    """(rate, channels): the file's samples as floats, one array a channel,
    at its own rate or resampled to `rate`."""
    native, count = file_info(path, sox)
    command = [sox, "-V1", "-R", path, "-t", "f32", "-L"]
    if rate:
        command += ["-r", str(rate)]
    data = array.array("f", subprocess.run(command + ["-"], check=True,
                                           capture_output=True).stdout)
    if sys.byteorder == "big":
        data.byteswap()
    return rate or native, [data[c::count] for c in range(count)]


def measure(path, sox="sox"):
    """Integrated loudness, sample peak, true peak and length of a file."""
    rate, channels = decode(path, sox)
    _, upsampled = decode(path, sox, TRUE_PEAK_RATE)
    return {"lufs": integrated(channels, rate), "peak_db": peak_db(channels),
            "true_peak_db": peak_db(upsampled), "seconds": len(channels[0]) / rate}


def fmt(value):
    return "silent" if value == SILENT else f"{value:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--json", action="store_true", help="one JSON object, name -> figures")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    results = {os.path.basename(f): measure(f, args.sox) for f in args.files}
    if args.json:
        json.dump(results, sys.stdout, indent=2, sort_keys=True)
        print()
        return
    print(f"{'sound':<32} {'LUFS':>8} {'peak dBFS':>10} {'true dBTP':>10} {'seconds':>8}")
    for name, r in results.items():
        print(f"{name:<32} {fmt(r['lufs']):>8} {fmt(r['peak_db']):>10} "
              f"{fmt(r['true_peak_db']):>10} {r['seconds']:>8.3f}")


if __name__ == "__main__":
    main()
