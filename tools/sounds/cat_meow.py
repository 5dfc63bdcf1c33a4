#!/usr/bin/env python3
"""One cat's note of the cats screen: a sung "mi-a-ow" on the given pitch,
0.7 s, written as a 24-bit mono WAV at 48 kHz (the vocal synthesiser of
voice.py).

The pitch makes an arc around the note: it rises four semitones onto it
through a breathy "m-i" (0 to 0.16 s), holds it through the open "a" with a
4-cent vibrato that averages out (0.18 to 0.42 s, where the ear reads the
note and the pitch test measures it), and falls five semitones as the lips
round and close into "-ow": the first two formants sink and draw together
and the level dies with them. Breath leads in before the voice, and a
little stays under it (more on higher notes, whose harmonics stand further
apart); the pitch wanders at random (25 cents) outside the hold and hardly
within it; the voice is rolled off above 5 kHz. Seeded, so a rebuild writes
the same samples. The build levels the sound (tools/level_sound.py).

Usage: cat_meow.py HZ OUT.wav
"""

import os
import sys

import numpy as np

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import voice as v  # noqa: E402

LENGTH = 0.7
HOLD = (0.18, 0.42)  # the held note


def semitones(t):
    """The pitch's offset from the note: up onto it, held, down into "-ow"."""
    rise = -4.0 * (1 - v.smooth_step(t, 0.02, 0.14))
    fall = -5.0 * v.smooth_step(t, HOLD[1], LENGTH - HOLD[1])
    # Five whole vibrato cycles over the hold: they average to the note.
    inside = (t >= HOLD[0]) & (t <= HOLD[1])
    vibrato = np.where(inside, 0.04 * np.sin(2 * np.pi * (t - HOLD[0]) * 5 / (HOLD[1] - HOLD[0])),
                       0.0)
    return rise + fall + vibrato


def meow(hz):
    t = v.times(LENGTH)
    inside = (t >= HOLD[0] - 0.02) & (t <= HOLD[1] + 0.02)
    wobble = v.wander(t, 25, 25, round(hz)) * np.where(inside, 0.05, 1.0)
    f0 = hz * 2 ** ((semitones(t) * 100 + wobble) / 1200)
    voiced = v.source(f0, tilt=0.6, seed=round(hz)) * v.shimmer(t, 0.04, 20, round(hz) + 1)
    voiced *= v.envelope(t, [(0, 0), (0.04, 0.2), (0.14, 1), (0.42, 0.9), (0.6, 0.4),
                             (LENGTH, 0)])
    under = 0.12 * max(1.0, hz / 262) ** 2
    breath = v.noise(t, round(hz) + 2) * v.envelope(t, [(0, 0), (0.01, 1.0), (0.06, 0.8),
                                                         (0.14, under), (LENGTH, under)])
    # (time, centre Hz, width Hz, level): "m" -> bright "i" -> open "a" ->
    # rounded, closing "ow" (F1 and F2 sink and meet, F3 fades).
    tract = [
        [(0, 450, 200, 0.6), (0.06, 550, 150, 0.8), (0.26, 1050, 180, 1.0), (0.42, 1000, 180, 1.0),
         (0.56, 700, 160, 1.0), (LENGTH, 550, 160, 0.8)],
        [(0, 1800, 300, 0.3), (0.06, 2900, 250, 1.1), (0.26, 1800, 220, 1.1),
         (0.42, 1700, 220, 1.0), (0.56, 1050, 200, 0.5), (LENGTH, 850, 200, 0.3)],
        [(0, 3600, 400, 0.15), (0.06, 4000, 400, 0.7), (0.26, 3400, 350, 0.6),
         (0.42, 3300, 350, 0.5), (0.56, 3000, 350, 0.15), (LENGTH, 2900, 350, 0.05)],
    ]
    # Rolled off above the formants, as a throat is.
    return v.lowpass(v.tract(voiced + 0.35 * breath, t, tract), 5000, 4)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    hz = float(sys.argv[1])
    if not 50 <= hz <= 2000:
        sys.exit("cat_meow.py: a pitch between 50 and 2000 Hz")
    v.write(sys.argv[2], meow(hz))


if __name__ == "__main__":
    main()
