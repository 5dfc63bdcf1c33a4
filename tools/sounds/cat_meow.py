#!/usr/bin/env python3
"""One cat's note of the cats screen: a sung "mi-a-ow" on the given pitch,
0.7 s, written as a 24-bit mono WAV at 48 kHz.

The voice is additive: each harmonic of a gliding fundamental (so nothing
aliases and no edge is hard), its level falling 3 dB an octave and rolled
off smoothly above 4.5 kHz (nothing above 7 kHz), shaped by three parallel
vocal-tract resonances (formants) whose frequencies, widths and levels move
through the vowels. A cat's tract is short, so its formants sit above a
person's. The pitch rises three semitones onto the note by 0.16 s, holds it
with a vibrato that grows in (5.5 Hz, 12 cents), and sinks 2.5 semitones as
the meow ends. A
breath of band-passed noise leads in and fades as the voice takes over; a
little of it stays under the voice. Everything is seeded and computed in
floats in a fixed order, so a rebuild writes the same samples. The build
levels the sound (tools/level_sound.py).

Usage: cat_meow.py HZ OUT.wav
"""

import math
import random
import sys
import wave

RATE = 48000
LENGTH = 0.7
CONTROL = 16  # samples between updates of the harmonics' levels

# (time s, (F1, F2, F3) Hz, (B1, B2, B3) Hz, (A1, A2, A3) peak levels): the
# lips open on "m" into a bright "i", then an open "a", then a rounded, darker
# "ow". Linear between.
VOWELS = [
    (0.00, (420, 1600, 3600), (220, 300, 400), (0.6, 0.10, 0.05)),    # m
    (0.05, (500, 2900, 4000), (120, 220, 350), (0.7, 0.60, 0.35)),    # i
    (0.12, (540, 2700, 3900), (120, 220, 350), (0.7, 0.60, 0.35)),
    (0.26, (1050, 1700, 3300), (150, 200, 300), (1.0, 0.70, 0.30)),   # a
    (0.38, (1000, 1600, 3200), (150, 200, 300), (1.0, 0.70, 0.30)),
    (0.55, (650, 1050, 3000), (140, 180, 300), (1.0, 0.35, 0.12)),    # ow
    (LENGTH, (580, 950, 2900), (140, 180, 300), (1.0, 0.30, 0.10)),
]


def smooth(x):
    """0 to 1 along a raised cosine as x goes 0 to 1."""
    x = min(1.0, max(0.0, x))
    return 0.5 - 0.5 * math.cos(math.pi * x)


def semitones(t):
    """The pitch's offset from the note at time t."""
    rise = -3.0 * (1 - smooth((t - 0.02) / 0.14))
    fall = -2.5 * smooth((t - 0.44) / 0.26)
    # The vibrato crosses the note at the middle of the hold, 0.35 s.
    start = 0.35 - 1 / 5.5
    vibrato = 0.12 * smooth((t - start) / 0.12) * math.sin(2 * math.pi * 5.5 * (t - start))
    return rise + fall + vibrato


def voice_level(t):
    swell = 1.0 + 0.25 * smooth((t - 0.10) / 0.16) - 0.35 * smooth((t - 0.34) / 0.16)
    return smooth((t - 0.02) / 0.07) * swell * (1 - smooth((t - 0.48) / 0.22))


def breath_level(t):
    onset = smooth(t / 0.015) * (1 - smooth((t - 0.03) / 0.09))
    under = 0.06 * voice_level(t)
    return onset + under


def tract(t):
    """The formants, bandwidths and levels at time t."""
    for earlier, later in zip(VOWELS, VOWELS[1:]):
        if t <= later[0]:
            w = (t - earlier[0]) / (later[0] - earlier[0])
            return [[a + (b - a) * w for a, b in zip(x, y)]
                    for x, y in zip(earlier[1:], later[1:])]
    return [list(x) for x in VOWELS[-1][1:]]


def response(f, formants, bandwidths, peaks):
    """Gain at f of the resonators side by side, each at its level on its
    own frequency."""
    return sum(a * b * fk / math.sqrt((fk * fk - f * f) ** 2 + (b * f) ** 2)
               for fk, b, a in zip(formants, bandwidths, peaks))


def rolloff(f):
    """A smooth fourth-order low pass at 4.5 kHz, closed above 7 kHz."""
    if f >= 7000:
        return 0.0
    return 1 / math.sqrt(1 + (f / 4500) ** 8) * (1 - smooth((f - 6000) / 1000))


def harmonic_levels(hz, t):
    formants, bandwidths, peaks = tract(t)
    f0 = hz * 2 ** (semitones(t) / 12)
    count = int(7000 / f0)
    return [response(n * f0, formants, bandwidths, peaks) * rolloff(n * f0) / math.sqrt(n)
            for n in range(1, count + 1)]


class Biquad:
    """A band pass (0 dB peak) or low pass, after the audio EQ cookbook."""

    def __init__(self, hz, q, kind="band"):
        w = 2 * math.pi * hz / RATE
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        if kind == "band":
            self.b = (alpha / a0, 0.0, -alpha / a0)
        else:
            c = (1 - math.cos(w)) / a0
            self.b = (c / 2, c, c / 2)
        self.a = (-2 * math.cos(w) / a0, (1 - alpha) / a0)
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def __call__(self, x):
        y = (self.b[0] * x + self.b[1] * self.x1 + self.b[2] * self.x2
             - self.a[0] * self.y1 - self.a[1] * self.y2)
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def meow(hz):
    n = round(LENGTH * RATE)
    out = [0.0] * n
    # The voice: harmonics' levels at each control point, linear between.
    phase = 0.0
    levels = harmonic_levels(hz, 0.0)
    for start in range(0, n, CONTROL):
        nxt = harmonic_levels(hz, (start + CONTROL) / RATE)
        width = max(len(levels), len(nxt))
        here = levels + [0.0] * (width - len(levels))
        there = nxt + [0.0] * (width - len(nxt))
        for i in range(start, min(n, start + CONTROL)):
            t = i / RATE
            phase += 2 * math.pi * hz * 2 ** (semitones(t) / 12) / RATE
            w = (i - start) / CONTROL
            level = voice_level(t)
            out[i] = level * sum((a + (b - a) * w) * math.sin(k * phase)
                                 for k, (a, b) in enumerate(zip(here, there), start=1))
        levels = nxt
    # The breath: seeded noise through two band passes around the "i", and
    # two low passes that keep it under 5 kHz like the voice.
    noise = random.Random(round(hz * 1000))
    low, high = Biquad(2600, 1.5), Biquad(4000, 1.5)
    tame = [Biquad(5000, 0.7, "low"), Biquad(5000, 0.7, "low")]
    peak_voice = max(abs(x) for x in out) or 1.0
    for i in range(n):
        x = noise.uniform(-1.0, 1.0)
        y = low(x) + 0.6 * high(x)
        for f in tame:
            y = f(y)
        out[i] += 0.5 * peak_voice * breath_level(i / RATE) * y
    return out


def write(path, samples):
    peak = max(abs(x) for x in samples) or 1.0
    scale = 0.5 / peak * (2 ** 23 - 1)  # -6 dBFS: the leveller sets the level
    data = bytearray()
    for x in samples:
        data += round(x * scale).to_bytes(3, "little", signed=True)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(3)
        f.setframerate(RATE)
        f.writeframes(bytes(data))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    hz = float(sys.argv[1])
    if not 50 <= hz <= 2000:
        sys.exit("cat_meow.py: a pitch between 50 and 2000 Hz")
    write(sys.argv[2], meow(hz))


if __name__ == "__main__":
    main()
