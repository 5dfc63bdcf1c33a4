"""A small vocal synthesiser shared by the animal calls and the meows.

A voice is a source (the harmonics of a gliding, wandering fundamental, kept
under 9 kHz so nothing aliases, plus breath noise) through a bank of
parallel resonators (the vocal tract's formants) whose centres and widths
move with time. What makes a live voice rather than a synth is in the
source: the pitch wanders a little at random (jitter), the level flickers
(shimmer), a rough throat adds a subharmonic (vocal fry), and breath and
noise come in with the attack. Everything is seeded, so a rebuild writes the
same samples.
"""

import wave

import numpy as np
from scipy import signal, stats

RATE = 48000
TOP = 9000.0  # no harmonic above this
BLOCK = 240  # samples between updates of the moving resonators (5 ms)


def times(seconds):
    return np.arange(round(seconds * RATE)) / RATE


def track(points, t):
    """Linear between (time, value) points, held beyond them."""
    at, values = zip(*points)
    return np.interp(t, at, values)


def smooth_step(t, start, length):
    x = np.clip((t - start) / length, 0.0, 1.0)
    return 0.5 - 0.5 * np.cos(np.pi * x)


def wander(t, cents, hz, seed):
    """Random slow wobble of the pitch, RMS `cents`, changing about `hz`
    times a second (low-passed noise)."""
    rng = np.random.default_rng(seed)
    raw = rng.standard_normal(len(t))
    b, a = signal.butter(2, min(0.99, hz / (RATE / 2)))
    slow = signal.filtfilt(b, a, raw)
    return cents * slow / (np.sqrt(np.mean(slow ** 2)) or 1.0)


def spells(t, share, hz, seed):
    """0 most of the time and 1 for about `share` of it, in spells that
    come and go about `hz` times a second at random, with soft edges."""
    level = wander(t, 1.0, hz, seed)
    threshold = stats.norm.ppf(1 - share)
    return np.clip((level - threshold) * 3 + 0.5, 0.0, 1.0)


def source(f0, tilt=1.0, fry=0.0, seed=0):
    """Harmonics of the per-sample fundamental `f0`, falling `tilt` per
    harmonic number (1 = a sawtooth's slope), faded out towards TOP. `fry`
    (0 to about 1.5, a number or one a sample) adds the half-rate
    subharmonics of a creaky, rough throat; where it passes about 1 the
    voice breaks into a period twice as long."""
    phase = 2 * np.pi * np.cumsum(f0) / RATE
    rng = np.random.default_rng(seed)
    out = np.zeros_like(f0)
    count = int(TOP / max(f0.min(), 40.0))
    for k in range(1, count + 1):
        fk = k * f0
        fade = np.clip((TOP - fk) / 2000.0, 0.0, 1.0)
        if not fade.any():
            break
        out += fade * np.sin(k * phase + rng.uniform(0, 2 * np.pi)) / k ** tilt
    if np.any(fry):
        half = phase / 2
        for k in range(1, count, 2):
            fk = k * f0 / 2
            fade = np.clip((TOP - fk) / 2000.0, 0.0, 1.0)
            if not fade.any():
                break
            out += fry * fade * np.sin(k * half + rng.uniform(0, 2 * np.pi)) / k ** tilt
    return out


def noise(t, seed):
    return np.random.default_rng(seed).standard_normal(len(t))


def shimmer(t, depth, hz, seed):
    """A level that flickers by about `depth` (0 to 1) at random."""
    return np.clip(1.0 + wander(t, depth, hz, seed), 0.0, None)


def _bandpass(fc, bw):
    """Biquad band pass with unit peak gain, bandwidth `bw` Hz."""
    w = 2 * np.pi * fc / RATE
    alpha = np.sin(w) * bw / (2 * fc)  # Q = centre / bandwidth
    a0 = 1 + alpha
    return np.array([alpha, 0.0, -alpha]) / a0, np.array([a0, -2 * np.cos(w), 1 - alpha]) / a0


def tract(x, t, formants):
    """`x` through parallel resonators. `formants`: one list a resonator of
    (time, centre Hz, bandwidth Hz, level) points, linear between."""
    out = np.zeros_like(x)
    for points in formants:
        at = [p[0] for p in points]
        centre = np.interp(t, at, [p[1] for p in points])
        width = np.interp(t, at, [p[2] for p in points])
        level = np.interp(t, at, [p[3] for p in points])
        state = np.zeros(2)
        for start in range(0, len(x), BLOCK):
            mid = min(len(x) - 1, start + BLOCK // 2)
            b, a = _bandpass(min(centre[mid], 0.45 * RATE), max(width[mid], 20.0))
            y, state = signal.lfilter(b, a, x[start:start + BLOCK], zi=state)
            out[start:start + BLOCK] += y * level[start:start + BLOCK]
    return out


def highpass(x, hz, order=2):
    return signal.sosfilt(signal.butter(order, hz, "high", fs=RATE, output="sos"), x)


def lowpass(x, hz, order=2):
    return signal.sosfilt(signal.butter(order, hz, "low", fs=RATE, output="sos"), x)


def bandpass(x, lo, hi, order=2):
    return signal.sosfilt(signal.butter(order, [lo, hi], "band", fs=RATE, output="sos"), x)


def envelope(t, points):
    """Linear between (time, level) points; 0 outside them."""
    at, values = zip(*points)
    return np.interp(t, at, values, left=0.0, right=0.0)


def place(total, part, at):
    """`part` added into `total` from `at` seconds on."""
    start = round(at * RATE)
    end = min(len(total), start + len(part))
    total[start:end] += part[:end - start]
    return total


def write(path, samples):
    """A 24-bit mono WAV at -6 dBFS peak: the leveller sets the level."""
    samples = samples - np.mean(samples)
    peak = np.max(np.abs(samples)) or 1.0
    data = np.round(samples * (0.5 / peak) * (2 ** 23 - 1)).astype("<i4")
    raw = np.frombuffer(data.tobytes(), dtype=np.uint8).reshape(-1, 4)[:, :3].tobytes()
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(3)
        f.setframerate(RATE)
        f.writeframes(raw)
