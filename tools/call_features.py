#!/usr/bin/env python3
"""Signal figures of an animal call, the ones a listener tells a live call
from a synthesised one by:

- flatness: spectral flatness (geometric over arithmetic mean of the power
  spectrum, 100 Hz to 5 kHz), the median over the call's loud frames. A
  clean tone reads near 0.001, a hiss near 0.5; real barks and quacks sit
  between.
- jitter: how far the pitch wanders from its own smoothed contour, frame to
  frame (the mean distance in cents, over voiced frames, from a 45 ms
  median smooth): a glide reads nothing, a rough throat a lot.
- breaks: the share of voiced frames whose pitch jumps more than 250 cents
  off that contour (left out of the jitter): a voice breaking between
  regimes, as a bark or a neigh does by the half of its frames, a clean
  tone never.
- attack: 10 % to 90 % of the burst's first peak (the loudest point within
  250 ms of its onset) on a 5 ms envelope, in ms.
- centre: the spectral centroid up to 8 kHz, energy-weighted over the loud
  frames, in Hz.

The figures are taken per burst (a call's bursts are found on the envelope:
louder than -25 dB below the loudest, gaps under 60 ms bridged), since a
real recording holds several calls; `summary` gives the range over them.
Reference recordings are band-limited near 5 kHz, hence the flatness band.

Usage: call_features.py [--sox SOX] [--json] FILE...
"""

import argparse
import json
import os
import subprocess
import sys

import numpy as np

RATE = 48000
FRAME = 1024
HOP = 240  # 5 ms
FEATURES = ("flatness", "jitter", "breaks", "attack", "centre")
BREAK = 250  # cents
_w = np.fft.rfft(np.hanning(FRAME), 2 * FRAME)
WINDOW_AC = np.maximum(np.fft.irfft(np.abs(_w) ** 2)[:FRAME] / np.sum(np.hanning(FRAME) ** 2), 0.05)


def decode(path, sox="sox"):
    raw = subprocess.run([sox, "-V1", "-R", path, "-t", "f32", "-L", "-c", "1", "-r", str(RATE),
                          "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype="<f4").astype(np.float64)


def frames(x):
    count = max(1, 1 + (len(x) - FRAME) // HOP)
    index = np.arange(FRAME)[None, :] + HOP * np.arange(count)[:, None]
    return np.pad(x, (0, FRAME))[index]


def envelope_db(x):
    rms = np.sqrt(np.mean(frames(x) ** 2, axis=1) + 1e-20)
    return 20 * np.log10(rms)


def bursts(x):
    """(start, end) frame index pairs of the loud stretches."""
    env = envelope_db(x)
    loud = env > env.max() - 25
    spans, start, quiet = [], None, 0
    bridge = round(0.06 * RATE / HOP)
    for i, on in enumerate(loud):
        if on:
            if start is None:
                start = i
            quiet = 0
        elif start is not None:
            quiet += 1
            if quiet > bridge:
                spans.append((start, i - quiet + 1))
                start, quiet = None, 0
    if start is not None:
        spans.append((start, len(loud) - quiet))
    return [s for s in spans if (s[1] - s[0]) * HOP / RATE >= 0.08]


def pitch(frame):
    """The frame's fundamental by normalised autocorrelation (80 Hz to
    1.5 kHz), or None when it is not voiced."""
    frame = frame - frame.mean()
    spectrum = np.fft.rfft(frame * np.hanning(len(frame)), 2 * len(frame))
    ac = np.fft.irfft(np.abs(spectrum) ** 2)[:len(frame)]
    if ac[0] <= 0:
        return None
    # Divided by the window's own autocorrelation, so long lags (low
    # voices) are not penalised by the taper.
    ac = ac / ac[0] / WINDOW_AC
    lo, hi = RATE // 1500, RATE // 80  # 600 lags: still 40 % of the frame
    best = lo + int(np.argmax(ac[lo:hi]))
    if ac[best] < 0.45:
        return None
    # The shortest lag nearly as good: a period's multiples score as well.
    peaks = [k for k in range(lo, best + 1)
             if ac[k] >= 0.85 * ac[best] and ac[k] >= ac[k - 1] and ac[k] >= ac[k + 1]]
    lag = peaks[0] if peaks else best
    # Parabolic refinement between lags.
    a, b, c = ac[lag - 1:lag + 2]
    shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c else 0.0
    return RATE / (lag + max(-0.5, min(0.5, shift)))


def median_smooth(values, width):
    half = width // 2
    padded = np.pad(values, half, mode="edge")
    return np.array([np.median(padded[i:i + width]) for i in range(len(values))])


def burst_features(x, start, end):
    block = frames(x)[start:end]
    window = np.hanning(FRAME)
    power = np.abs(np.fft.rfft(block * window, axis=1)) ** 2
    freqs = np.fft.rfftfreq(FRAME, 1 / RATE)
    energy = power.sum(axis=1)
    loud = energy > energy.max() * 10 ** (-20 / 10)
    band = (freqs >= 100) & (freqs <= 5000)
    p = power[loud][:, band] + 1e-20
    flatness = np.exp(np.mean(np.log(p), axis=1)) / np.mean(p, axis=1)
    low = freqs <= 8000
    centre = np.sum(power[loud][:, low] * freqs[low]) / np.sum(power[loud][:, low])
    # Pitch jitter over runs of voiced frames.
    f0 = [pitch(f) for f in block]
    residuals, run = [], []
    for f in f0 + [None]:
        if f is not None:
            run.append(1200 * np.log2(f))
            continue
        if len(run) >= 9:
            cents = np.array(run)
            residuals.extend(cents - median_smooth(cents, 9))
        run = []
    # A jump of more than BREAK is the voice breaking into another regime
    # (a rough throat's period doubling, a squeak) or the tracker slipping
    # an octave: counted apart, not as wander.
    residuals = np.abs(residuals)
    wander = residuals[residuals < BREAK]
    jitter = float(np.mean(wander)) if len(wander) else float("nan")
    breaks = float(np.mean(residuals >= BREAK)) if len(residuals) else float("nan")
    # Attack on a 5 ms envelope of the burst's start, up to its first peak
    # (the loudest point within 250 ms of the onset).
    first = x[max(0, start * HOP - 2400):end * HOP]
    step = RATE // 200
    env = np.sqrt(np.convolve(first ** 2, np.ones(step) / step, mode="same"))
    t10 = int(np.argmax(env >= 0.1 * env.max()))
    local = env[t10:t10 + RATE // 4]
    t90 = t10 + int(np.argmax(local >= 0.9 * local.max()))
    return {"flatness": float(np.median(flatness)), "jitter": jitter, "breaks": breaks,
            "attack": (t90 - t10) * 1000 / RATE, "centre": float(centre)}


def analyse(path, sox="sox"):
    x = decode(path, sox)
    return [burst_features(x, s, e) for s, e in bursts(x)]


def summary(per_burst):
    """name -> (lowest, highest) over the bursts; jitter ignores unvoiced ones."""
    out = {}
    for name in FEATURES:
        values = [b[name] for b in per_burst if not np.isnan(b[name])]
        out[name] = (min(values), max(values)) if values else (float("nan"),) * 2
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--json", action="store_true")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    results = {os.path.basename(f): analyse(f, args.sox) for f in args.files}
    if args.json:
        json.dump({k: summary(v) for k, v in results.items()}, sys.stdout, indent=2)
        print()
        return
    print(f"{'file':<28} {'bursts':>6} {'flatness':>13} {'jitter c':>11} {'breaks':>11} "
          f"{'attack ms':>11} {'centre Hz':>11}")
    for name, per in results.items():
        s = summary(per)
        print(f"{name:<28} {len(per):>6} {s['flatness'][0]:>6.3f}-{s['flatness'][1]:<6.3f} "
              f"{s['jitter'][0]:>5.1f}-{s['jitter'][1]:<5.1f} {s['breaks'][0]:>5.2f}-"
              f"{s['breaks'][1]:<5.2f} {s['attack'][0]:>5.0f}-{s['attack'][1]:<5.0f} "
              f"{s['centre'][0]:>5.0f}-{s['centre'][1]:<5.0f}")


if __name__ == "__main__":
    main()
