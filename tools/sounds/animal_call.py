#!/usr/bin/env python3
"""The animals screen's calls, each from the vocal synthesiser in voice.py:
a live animal's call is uneven, so every one has a pitch that wanders at
random over its contour, a level that flickers and formants of its own,
and, where the real animal has them, noise, breath, a burst at its attack
and a throat that breaks into period doubling. The figures
tests/assets/call_ranges_test.py holds them to were measured on recordings
of the real animals (tools/call_features.py).

Usage: animal_call.py ANIMAL OUT.wav (ANIMAL: cat dog duck parrot cow goat horse)
"""

import os
import sys

import numpy as np

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import voice as v  # noqa: E402


def bark(seed, hz):
    """One "woof", 0.17 s: a rough, low voice that jumps up and falls,
    wandering wildly and breaking into period doubling in short random
    spells, opened by a broadband burst."""
    t = v.times(0.17)
    f0 = v.track([(0, hz * 0.85), (0.03, hz * 1.2), (0.17, hz * 0.6)], t)
    f0 *= 2 ** (v.wander(t, 400, 40, seed) / 1200)
    fry = 0.2 + 1.3 * v.spells(t, 0.5, 80, seed + 4)
    voiced = v.source(f0, tilt=0.8, fry=fry, seed=seed) * v.shimmer(t, 0.25, 80, seed + 1)
    breath = 0.01 * v.noise(t, seed + 2)
    tract = [[(0, 500, 250, 1.0), (0.17, 420, 250, 1.0)],
             [(0, 1200, 350, 0.9), (0.17, 1000, 350, 0.7)],
             [(0, 2500, 600, 0.3), (0.17, 2300, 600, 0.2)]]
    body = v.lowpass(v.tract(voiced + breath, t, tract), 3000, 4)
    burst = v.highpass(v.noise(t, seed + 3), 300) * v.envelope(t, [(0, 0), (0.003, 1), (0.02, 0)])
    shape = v.envelope(t, [(0, 0), (0.03, 1), (0.07, 0.8), (0.17, 0)])
    return (body + 0.05 * burst) * shape


def dog():
    out = np.zeros(round(0.56 * v.RATE))
    v.place(out, bark(11, 400), 0.0)
    v.place(out, 0.9 * bark(12, 360), 0.29)
    return out


def quack(seed, hz):
    """One "quack", 0.15 s: a buzzy voice squeezed through a narrow nasal
    resonance near 1.4 kHz, sagging in pitch."""
    t = v.times(0.15)
    f0 = v.track([(0, hz), (0.04, hz * 1.05), (0.15, hz * 0.8)], t)
    f0 *= 2 ** (v.wander(t, 25, 25, seed) / 1200)
    voiced = v.source(f0, tilt=0.8, fry=0.05, seed=seed) * v.shimmer(t, 0.05, 30, seed + 1)
    rasp = 0.01 * v.noise(t, seed + 2)
    tract = [[(0, 700, 200, 0.25), (0.15, 650, 200, 0.2)],
             [(0, 1420, 140, 1.0), (0.15, 1350, 140, 0.9)],
             [(0, 2500, 300, 0.5), (0.15, 2400, 300, 0.45)],
             [(0, 3600, 500, 0.15), (0.15, 3500, 500, 0.1)]]
    shape = v.envelope(t, [(0, 0), (0.035, 1), (0.1, 0.85), (0.15, 0)])
    return v.lowpass(v.tract(voiced + rasp, t, tract), 3500, 4) * shape


def duck():
    out = np.zeros(round(0.66 * v.RATE))
    for k, (hz, level) in enumerate(((300, 1.0), (290, 0.95), (270, 0.9))):
        v.place(out, level * quack(21 + k, hz), 0.23 * k)
    return out


def squawk(seed, hz):
    """One "raak", 0.24 s: a harsh, high voice torn by noise and a rough
    subharmonic, through the bright resonances of a parrot's throat."""
    t = v.times(0.24)
    f0 = v.track([(0, hz), (0.07, hz * 1.35), (0.24, hz * 0.85)], t)
    f0 *= 2 ** (v.wander(t, 50, 30, seed) / 1200)
    voiced = v.source(f0, tilt=0.7, fry=0.7, seed=seed) * v.shimmer(t, 0.35, 90, seed + 1)
    rasp = 0.9 * v.noise(t, seed + 2)
    tract = [[(0, 1300, 400, 0.5), (0.24, 1200, 400, 0.4)],
             [(0, 2300, 500, 1.0), (0.24, 2100, 500, 0.9)],
             [(0, 3600, 700, 0.6), (0.24, 3300, 700, 0.5)]]
    # Torn open: a click of noise and the loudest moment at once, then the
    # squawk settles as its pitch climbs into the throat's resonances.
    burst = v.noise(t, seed + 3) * v.envelope(t, [(0, 0), (0.002, 1), (0.015, 0)])
    shape = v.envelope(t, [(0, 0), (0.006, 1), (0.05, 0.6), (0.17, 0.5), (0.24, 0)])
    return v.highpass(v.tract(voiced + rasp, t, tract) * shape + 0.3 * burst, 600)


def parrot():
    out = np.zeros(round(0.63 * v.RATE))
    v.place(out, squawk(31, 880), 0.0)
    v.place(out, 0.9 * squawk(32, 800), 0.34)
    return out


def cat():
    """A meow, 0.8 s: a smooth voice that glides up a fifth from 520 Hz and
    sinks back below where it began, through a bright "ee" that opens to
    "ah" and closes to a dark "ow", with breath at its start."""
    t = v.times(0.8)
    f0 = v.track([(0, 520), (0.05, 540), (0.3, 780), (0.45, 740), (0.8, 470)], t)
    f0 *= 2 ** (v.wander(t, 40, 40, 41) / 1200)
    voiced = v.source(f0, tilt=0.6, seed=41) * v.shimmer(t, 0.05, 20, 42)
    breath = 0.25 * v.noise(t, 43) * (0.4 + v.envelope(t, [(0, 1), (0.12, 0.3), (0.8, 0.2)]))
    tract = [[(0, 900, 250, 0.5), (0.25, 1100, 200, 0.9), (0.55, 800, 200, 0.9),
              (0.8, 650, 200, 0.8)],
             [(0, 2800, 300, 1.2), (0.25, 2000, 250, 1.0), (0.55, 1400, 250, 0.6),
              (0.8, 1100, 250, 0.4)],
             [(0, 4000, 500, 0.8), (0.25, 3400, 500, 0.6), (0.55, 3000, 500, 0.3),
              (0.8, 2800, 500, 0.15)]]
    shape = v.envelope(t, [(0, 0), (0.13, 1), (0.5, 0.85), (0.8, 0)])
    return v.tract(voiced + breath, t, tract) * shape


def cow():
    """A moo, 1.4 s: a low, rough hum from 110 Hz that swells, rises a few
    semitones and sinks, from "mm" opening to a broad "oo-uh", its throat
    now and then breaking into period doubling; its resonances near 720 Hz
    and 1.2 kHz carry it on a phone's small speaker, which hardly plays the
    fundamental."""
    t = v.times(1.4)
    f0 = v.track([(0, 110), (0.35, 135), (0.9, 128), (1.4, 95)], t)
    f0 *= 2 ** (v.wander(t, 80, 30, 51) / 1200)
    fry = 0.15 + 1.2 * v.spells(t, 0.2, 80, 54)
    voiced = v.source(f0, tilt=0.7, fry=fry, seed=51) * v.shimmer(t, 0.05, 25, 52)
    breath = 0.02 * v.noise(t, 53)
    tract = [[(0, 300, 150, 1.0), (0.4, 720, 200, 1.0), (1.4, 600, 200, 0.9)],
             [(0, 900, 300, 0.1), (0.4, 1200, 250, 1.2), (1.4, 1050, 250, 0.9)],
             [(0, 2400, 400, 0.05), (0.4, 2500, 400, 0.3), (1.4, 2300, 400, 0.2)]]
    shape = v.envelope(t, [(0, 0), (0.23, 0.9), (0.35, 0.85), (0.6, 1), (1.0, 0.85), (1.4, 0)])
    return v.lowpass(v.tract(voiced + breath, t, tract), 2800, 4) * shape


def goat():
    """A bleat, 0.9 s ("meh-eh-eh"): a reedy voice near 500 Hz, quavering
    nine times a second in pitch and level and sagging as it goes, creaky
    with vocal fry and breathy, through an "eh"."""
    t = v.times(0.9)
    sag = v.track([(0, 470), (0.1, 520), (0.9, 450)], t)
    quaver = 2 ** ((60 * np.sin(2 * np.pi * 9 * t) + v.wander(t, 8, 25, 61)) / 1200)
    voiced = v.source(sag * quaver, tilt=0.5, fry=0.9, seed=61)
    voiced *= (0.6 + 0.4 * np.sin(2 * np.pi * 9 * t + 0.5)) * v.shimmer(t, 0.2, 60, 62)
    breath = 0.5 * v.noise(t, 63)
    tract = [[(0, 600, 200, 0.7), (0.9, 580, 200, 0.6)],
             [(0, 1800, 250, 1.0), (0.9, 1700, 250, 0.9)],
             [(0, 2700, 400, 0.9), (0.9, 2600, 400, 0.8)],
             [(0, 4000, 700, 0.6), (0.9, 3800, 700, 0.5)]]
    shape = v.envelope(t, [(0, 0), (0.2, 1), (0.6, 0.85), (0.9, 0)])
    return v.tract(voiced + breath, t, tract) * shape


def horse():
    """A neigh, 1.3 s: a bright, nasal voice that leaps up to 1.1 kHz and
    whinnies down an octave in a fast, uneven trill that slows as it falls,
    ending in a snort of noise."""
    t = v.times(1.0)
    base = v.track([(0, 600), (0.12, 1100), (0.35, 950), (1.0, 480)], t)
    # The trill's rate and depth both wander, so no two swings are alike.
    trill_hz = v.track([(0, 16), (1.0, 9)], t) * v.shimmer(t, 0.25, 8, 74)
    trill = np.sin(2 * np.pi * np.cumsum(trill_hz) / v.RATE)
    depth = 300 * v.shimmer(t, 0.4, 10, 75)
    f0 = base * 2 ** ((depth * trill + v.wander(t, 40, 25, 71)) / 1200)
    # The trill shakes the level too, once the neigh has sounded.
    shake = 1 - 0.3 * v.smooth_step(t, 0.1, 0.2) * (1 - trill)
    voiced = v.source(f0, tilt=0.6, fry=0.1, seed=71) * shake
    breath = 0.03 * v.noise(t, 72)
    tract = [[(0, 1100, 300, 0.7), (1.0, 900, 300, 0.7)],
             [(0, 2100, 300, 1.0), (1.0, 1900, 300, 1.0)],
             [(0, 3000, 500, 0.6), (1.0, 2800, 500, 0.5)]]
    shape = v.envelope(t, [(0, 0), (0.16, 1), (0.7, 0.8), (1.0, 0)])
    whinny = v.lowpass(v.tract(voiced + breath, t, tract), 4000, 4) * shape
    s = v.times(0.22)
    snort = v.bandpass(v.noise(s, 73), 150, 1500) * v.envelope(s, [(0, 0), (0.02, 1), (0.22, 0)])
    out = np.zeros(round(1.3 * v.RATE))
    v.place(out, whinny, 0.0)
    v.place(out, 0.35 * snort / np.max(np.abs(snort)) * np.max(np.abs(whinny)), 1.0)
    return out


CALLS = {"cat": cat, "dog": dog, "duck": duck, "parrot": parrot, "cow": cow, "goat": goat,
         "horse": horse}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CALLS:
        sys.exit(__doc__.strip().splitlines()[-1])
    v.write(sys.argv[2], CALLS[sys.argv[1]]())


if __name__ == "__main__":
    main()
