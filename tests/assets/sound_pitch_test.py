#!/usr/bin/env python3
"""Every built piano note within 5 cents of its equal-tempered pitch
(A4 = 440 Hz), and every cat's meow on its note. Prints the table.

A piano string is stiff, so its partials sit sharp of whole multiples and
autocorrelation lands between them; the pitch here is the first partial's
own spectral peak: a Hann-windowed stretch, zero-padded for fine bins, the
peak placed between bins by a parabola through the log magnitudes. The meows
rise onto their note and hold it with a vibrato before they fall into
"-ow"; their peak is taken over the held part (0.18 to 0.42 s), where the
vibrato averages out, and every 60 ms stretch of that hold must be on the
note too, so the pitch the ear follows never strays.

Before measuring, the method proves itself on a fixture where autocorrelation
fails: a stretched tone 4 cents sharp whose second partial is the loudest.

Usage: sound_pitch_test.py SOX ASSETS_DIR
"""

import os
import subprocess
import sys

import numpy as np

SOX, ASSETS = sys.argv[1], sys.argv[2]
PAD = 1 << 20  # FFT length: 0.05 Hz bins at 48 kHz
NOTES = [60, 62, 64, 65, 67, 69, 71, 72]  # do re mi fa sol la si do, C4 to C5
# sound name prefix, keys, held stretch (seconds), tolerance (cents), and
# the length of the stretches within the hold that must each be in tune
# (None: only the whole)
GROUPS = [
    ("snd_first_room_piano_", "abcdefgh", (0.05, 1.0), 5.0, None),
    ("snd_second_room_", "12345678", (0.18, 0.42), 5.0, 0.06),
]


def equal_tempered(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def cents(hz, reference):
    return 1200 * np.log2(hz / reference)


def first_partial(samples, rate, near):
    """The frequency of the strongest peak within a quarter tone of `near`."""
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples)), PAD))
    lo, hi = (int(near * 2 ** (s / 24) * PAD / rate) for s in (-1, 1))
    i = lo + int(np.argmax(spectrum[lo:hi]))
    left, mid, right = np.log(spectrum[i - 1:i + 2] + 1e-30)
    return (i + 0.5 * (left - right) / (left - 2 * mid + right)) * rate / PAD


def decode(path):
    rate = int(subprocess.run([SOX, "--i", "-r", path], capture_output=True, text=True,
                              check=True).stdout)
    raw = subprocess.run([SOX, "-V1", path, "-t", "f32", "-L", "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype="<f4").astype(np.float64), rate


def self_check():
    rate, f0 = 48000, equal_tempered(69) * 2 ** (4 / 1200)
    t = np.arange(rate) / rate
    b = 0.002  # stiffness: partial n at n * f0 * sqrt(1 + b n^2)
    tone = sum(level * np.sin(2 * np.pi * n * f0 * np.sqrt(1 + b * n * n) * t)
               for n, level in ((1, 0.3), (2, 1.0), (3, 0.6), (4, 0.4)))
    got = cents(first_partial(tone * np.exp(-3 * t), rate, equal_tempered(69)),
                equal_tempered(69))
    # The first partial's own stretch: sqrt(1 + b) is +1.7 cents.
    expected = 4 + cents(np.sqrt(1 + b), 1)
    if abs(got - expected) > 0.1:
        sys.exit(f"FAIL: the method reads {got:.2f} cents on a tone at {expected:.2f}")


def main():
    self_check()
    failures = []
    print(f"{'sound':<24} {'target Hz':>9} {'measured Hz':>11} {'cents':>7}")
    for prefix, keys, (start, end), tolerance, stretch in GROUPS:
        for key, note in zip(keys, NOTES):
            name = prefix + key
            path = os.path.join(ASSETS, "sound", name + ".ogg")
            if not os.path.exists(path):
                failures.append(f"{name}.ogg was not built")
                continue
            samples, rate = decode(path)
            target = equal_tempered(note)
            hz = first_partial(samples[int(start * rate):int(end * rate)], rate, target)
            off = cents(hz, target)
            print(f"{name:<24} {target:>9.2f} {hz:>11.2f} {off:>+7.2f}")
            if abs(off) > tolerance:
                failures.append(f"{name} is {off:+.2f} cents off {target:.2f} Hz "
                                f"(at most {tolerance:g})")
            if stretch:
                steps = np.arange(start, end - stretch + 1e-9, stretch / 3)
                worst = max((cents(first_partial(samples[int(s * rate):int((s + stretch) * rate)],
                                                 rate, target), target) for s in steps), key=abs)
                print(f"{'':<24} {'':>9} {'worst':>11} {worst:>+7.2f} "
                      f"(each {stretch * 1000:.0f} ms of the hold)")
                if abs(worst) > tolerance:
                    failures.append(f"{name} strays {worst:+.2f} cents within its hold")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
