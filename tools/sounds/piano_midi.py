#!/usr/bin/env python3
"""Writes a one-note standard MIDI file for the piano notes: the acoustic
grand (program 0) with reverb and chorus sends at zero, the key struck at
time 0, let go after HOLD seconds, and the file's end at END seconds so the
synthesiser renders the release.

Usage: piano_midi.py NOTE VELOCITY HOLD END OUT.mid
"""

import struct
import sys

TICKS_PER_BEAT = 480
MICROSECONDS_PER_BEAT = 500000  # 120 beats a minute: 960 ticks a second
TICKS_PER_SECOND = TICKS_PER_BEAT * 1000000 // MICROSECONDS_PER_BEAT
REVERB_SEND, CHORUS_SEND = 91, 93  # controller numbers


def vlq(n):
    """A MIDI variable-length quantity: 7 bits a byte, high bit = more."""
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(note, velocity, hold, end):
    on_tick = 0
    off_tick = round(hold * TICKS_PER_SECOND)
    end_tick = max(off_tick, round(end * TICKS_PER_SECOND))
    events = [
        (0, b"\xff\x51\x03" + MICROSECONDS_PER_BEAT.to_bytes(3, "big")),
        (0, bytes([0xC0, 0])),
        (0, bytes([0xB0, REVERB_SEND, 0])),
        (0, bytes([0xB0, CHORUS_SEND, 0])),
        (on_tick, bytes([0x90, note, velocity])),
        (off_tick, bytes([0x80, note, 0])),
        (end_tick, b"\xff\x2f\x00"),
    ]
    data, at = b"", 0
    for tick, event in events:
        data += vlq(tick - at) + event
        at = tick
    return data


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[-1])
    note, velocity = int(sys.argv[1]), int(sys.argv[2])
    hold, end = float(sys.argv[3]), float(sys.argv[4])
    if not (0 <= note < 128 and 0 < velocity < 128 and 0 < hold):
        sys.exit("piano_midi.py: note 0-127, velocity 1-127, a positive hold")
    body = track(note, velocity, hold, end)
    with open(sys.argv[5], "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT))
        f.write(b"MTrk" + struct.pack(">I", len(body)) + body)


if __name__ == "__main__":
    main()
