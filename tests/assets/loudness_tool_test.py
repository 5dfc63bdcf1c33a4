#!/usr/bin/env python3
"""The loudness meter and the leveller of the asset build (tools/loudness.py,
tools/level_sound.py) against values the standards publish or imply.

Usage: loudness_tool_test.py TOOLS_DIR SOX
"""

import array
import math
import os
import subprocess
import sys
import tempfile
import unittest

TOOLS, SOX = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, TOOLS)
import level_sound  # noqa: E402
import loudness  # noqa: E402


def sine(hz, dbfs, seconds, rate=48000, phase=0.0):
    amplitude = 10 ** (dbfs / 20)
    step = 2 * math.pi * hz / rate
    return array.array("f", (amplitude * math.sin(step * i + phase)
                             for i in range(round(seconds * rate))))


def silence(seconds, rate=48000):
    return array.array("f", bytes(4 * round(seconds * rate)))


def write(path, channels, rate):
    """A 32-bit float WAV of `channels`, through sox."""
    data = array.array("f", bytes(4 * len(channels) * len(channels[0])))
    for c, samples in enumerate(channels):
        data[c::len(channels)] = samples
    if sys.byteorder == "big":
        data.byteswap()
    subprocess.run([SOX, "-V1", "-t", "f32", "-L", "-r", str(rate), "-c", str(len(channels)), "-",
                    "-e", "floating-point", "-b", "32", path], input=data.tobytes(), check=True)


class MeterTest(unittest.TestCase):
    def test_k_weighting_at_48k_is_the_published_filter(self):
        shelf, highpass = loudness.kweighting(48000)
        published = [
            (shelf[0], (1.53512485958697, -2.69169618940638, 1.19839281085285)),
            (shelf[1], (-1.69065929318241, 0.73248077421585)),
            (highpass[0], (1.0, -2.0, 1.0)),
            (highpass[1], (-1.99004745483398, 0.99007225036621)),
        ]
        for got, want in published:
            for g, w in zip(got, want):
                self.assertAlmostEqual(g, w, places=10)

    def test_known_readings(self):
        # (what, channels, rate, LUFS): mono counts its one channel, so a
        # stereo file with the same tone in both reads 3.01 LU more.
        cases = [
            ("full-scale 997 Hz, mono", [sine(997, 0, 2)], 48000, -3.01),
            ("-20 dBFS 1 kHz, mono", [sine(1000, -20, 2)], 48000, -23.0),
            ("-20 dBFS 1 kHz, mono, 44.1 kHz", [sine(1000, -20, 2, 44100)], 44100, -23.0),
            ("-23 dBFS 1 kHz, stereo", [sine(1000, -23, 2)] * 2, 48000, -23.0),
            # The filters: the high pass takes 20 Hz down 13.3 dB, the shelf
            # lifts 4 kHz 4 dB (1 kHz itself reads 0.69 dB up).
            ("-20 dBFS 20 Hz, mono", [sine(20, -20, 2)], 48000, -37.0),
            ("-20 dBFS 4 kHz, mono", [sine(4000, -20, 2)], 48000, -19.7),
        ]
        for what, channels, rate, lufs in cases:
            with self.subTest(what):
                self.assertAlmostEqual(loudness.integrated(channels, rate), lufs, delta=0.1)

    def test_gates(self):
        tone = sine(1000, -20, 3)
        cases = [
            # Silence around a sound is left out by the absolute gate; of the
            # blocks that hold the tone, 27 lie wholly in it and 6 straddle
            # its edges (3/4, 1/2 and 1/4 of them in it, at either end).
            ("silence around", silence(2) + tone + silence(5), -23.0 + 10 * math.log10(30 / 33)),
            # Passages 13 dB down are left out by the relative gate (the
            # standard's own test, shortened; the blocks across the steps
            # still count).
            ("quiet passages", sine(1000, -33, 2) + sine(1000, -20, 20) + sine(1000, -33, 2), -23.0),
            # Passages 6 dB down pass it: the mean of -29 and -23 LUFS.
            ("softer passages", sine(1000, -26, 3) + tone, -25.04),
        ]
        for what, samples, lufs in cases:
            with self.subTest(what):
                self.assertAlmostEqual(loudness.integrated([samples], 48000), lufs, delta=0.15)

    def test_a_sound_shorter_than_a_block_is_measured_padded_with_silence(self):
        held = loudness.integrated([sine(1000, -20, 1)], 48000)
        for seconds, below in [(0.1, 6.02), (0.2, 3.01), (0.4, 0.0)]:
            with self.subTest(seconds=seconds):
                short = loudness.integrated([sine(1000, -20, seconds)], 48000)
                self.assertAlmostEqual(held - short, below, delta=0.05)

    def test_silence_reads_silent(self):
        for samples in [silence(1), silence(0.05), array.array("f")]:
            self.assertEqual(loudness.integrated([samples], 48000), loudness.SILENT)

    def test_a_file_reads_its_loudness_and_the_peaks_between_its_samples(self):
        # A quarter-rate sine at 45 degrees never sits on its crest: the
        # samples peak 3 dB below the wave.
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "quarter.wav")
            tone = sine(12000, -6.02, 1, phase=math.pi / 4)
            write(path, [tone, tone], 48000)
            got = loudness.measure(path, SOX)
        self.assertAlmostEqual(got["peak_db"], -9.03, delta=0.02)
        self.assertAlmostEqual(got["true_peak_db"], -6.02, delta=0.1)
        self.assertAlmostEqual(got["seconds"], 1.0)
        # Two channels of mean square 0.125 (-6.02 dB together), the
        # shelf's +4 dB at 12 kHz.
        self.assertAlmostEqual(got["lufs"], -0.691 - 6.02 + 4.0, delta=0.2)


class LevellerTest(unittest.TestCase):
    def test_limiter_holds_the_threshold_and_leaves_the_rest(self):
        rate = 48000
        samples = sine(440, -12, 1)
        samples[12000] = 0.9  # a spike 11 dB above the tone, at 0.25 s
        out, turned = level_sound.limit(samples, rate, 0.5)
        self.assertLessEqual(max(map(abs, out)), 0.5)
        self.assertGreater(turned, 0)
        # Untouched until the look-ahead; back within 0.1 dB 0.25 s later.
        self.assertTrue(out[:11900] == samples[:11900])
        self.assertLess(abs(out[11990]), abs(samples[11990]))
        after = [abs(o / x) for o, x in zip(out[24000:], samples[24000:]) if x]
        self.assertGreater(min(after), 10 ** (-0.1 / 20))
        untouched, none = level_sound.limit(samples[:11000], rate, 0.5)
        self.assertEqual(none, 0)
        self.assertTrue(untouched == samples[:11000])

    def test_levels_quiet_and_peaky_sounds_to_the_target_under_the_ceiling(self):
        rate = 44100  # made at another rate: the output is at the mixer's
        # (what, samples): a soft tone; a tone whose clicks would pass the
        # ceiling at the target's gain, so the limiter must take them.
        clicky = sine(500, -40, 1.5, rate)
        for i in range(0, len(clicky), rate // 4):
            clicky[i] = 0.2
        cases = [("soft tone", sine(300, -35, 1, rate)), ("clicks", clicky)]
        with tempfile.TemporaryDirectory() as work:
            for what, samples in cases:
                with self.subTest(what):
                    raw, out = os.path.join(work, "raw.wav"), os.path.join(work, "out.ogg")
                    write(raw, [samples], rate)
                    subprocess.run([sys.executable, os.path.join(TOOLS, "level_sound.py"), "--sox",
                                    SOX, "--target", "-18", "--ceiling", "-1", raw, out],
                                   check=True, capture_output=True)
                    got = loudness.measure(out, SOX)
                    self.assertAlmostEqual(got["lufs"], -18, delta=0.05)
                    self.assertLessEqual(got["true_peak_db"], -1)
                    self.assertAlmostEqual(got["seconds"], len(samples) / rate, delta=0.001)
                    self.assertEqual(loudness.file_info(out, SOX)[0], 48000)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
