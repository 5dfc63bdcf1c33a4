#!/usr/bin/env python3
"""Writes one piano key or one note title as an SVG frame strip.

Keys (UI/piano/key_<note>.png), 104 x 240 a frame, 5 frames: a tall rounded
key in the note's own colour with a thick brown outline and a shine; frame 0
at rest, then pressed down, pressed deepest, springing back, nearly at rest.
The key is pressed from the top, so its bottom stays put. The corners stay
transparent: the game hits the key where it is drawn (the alpha is the
mask).

Titles (UI/piano/title_<note>.png), 120 x 76 a frame, 2 frames: the note's
name in a rounded bubble; frame 0 at rest, frame 1 (while bouncing) lit in
the note's colour with two sparkles.

The note is chosen by the output's name, as the asset build names it
(e.g. .../UI/piano/key_sol.png.svg).

Usage: piano.py OUT.svg FRAMES   (FRAMES is 5 for keys, 2 for titles)
"""

import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

LINE = 8  # outline width in pixels

# note -> (label, key colour, light colour); do to the upper do
NOTES = {
    "do": ("do", "#FF5A5A", "#FFD0D0"),
    "re": ("re", "#FF9A3C", "#FFE0C2"),
    "mi": ("mi", "#FFD23F", "#FFF3C4"),
    "fa": ("fa", "#6BCB77", "#D4F2D8"),
    "sol": ("sol", "#3FC9C0", "#CDF3F0"),
    "la": ("la", "#4D96FF", "#D2E4FF"),
    "si": ("si", "#9B6BFF", "#E4D8FF"),
    "do2": ("do", "#FF6FB5", "#FFD6EA"),
}

KEY_W, KEY_H, KEY_FRAMES = 104, 240, 5
KEY_PRESS = [0, 12, 18, 7, 2]  # pixels the top comes down, by frame
TITLE_W, TITLE_H, TITLE_FRAMES = 120, 76, 2


outlined = look.outliner(LINE)


def key_frame(index, colour, light):
    x0 = index * KEY_W
    top, bottom = 10 + KEY_PRESS[index], KEY_H - 10
    left, width = x0 + 10, KEY_W - 20
    height = bottom - top
    body = f'<rect x="{left}" y="{top}" width="{width}" height="{height}" rx="24"/>'
    shine = (f'<rect x="{left + 12}" y="{top + 14}" width="14" height="{height * 0.55:.1f}" '
             f'rx="7" fill="#FFFFFF" opacity="0.55"/>')
    base = (f'<rect x="{left + 6}" y="{bottom - 34}" width="{width - 12}" height="24" '
            f'rx="12" fill="{light}" opacity="0.7"/>')
    return outlined(body, colour) + "\n" + shine + "\n" + base


def sparkle(cx, cy, r, colour):
    d = (f"M{cx},{cy - r} Q{cx},{cy} {cx + r},{cy} Q{cx},{cy} {cx},{cy + r} "
         f"Q{cx},{cy} {cx - r},{cy} Q{cx},{cy} {cx},{cy - r} Z")
    return f'<path d="{d}" fill="{colour}" stroke="{BROWN}" stroke-width="2"/>'


def title_frame(index, label, colour, light):
    x0 = index * TITLE_W
    fill = light if index else "#FFFFFF"
    bubble = f'<rect x="{x0 + 12}" y="12" width="{TITLE_W - 24}" height="{TITLE_H - 24}" rx="26"/>'
    text = (f'<text x="{x0 + TITLE_W / 2}" y="{TITLE_H / 2 + 11}" text-anchor="middle" '
            f'font-family="Comfortaa" font-weight="bold" font-size="34" fill="{colour}" '
            f'stroke="{BROWN}" stroke-width="3" paint-order="stroke">{label}</text>')
    out = outlined(bubble, fill, 6) + "\n" + text
    if index:
        out += "\n" + sparkle(x0 + 16, 16, 9, "#FFE45C") + "\n" + sparkle(x0 + TITLE_W - 14, TITLE_H - 18, 7, "#FFFFFF")
    return out


def main():
    out, given = look.arguments()
    kind, _, note = look.image_name(out).partition("_")
    if note not in NOTES or kind not in ("key", "title"):
        look.fail(f"no piano image named {os.path.basename(out)!r}")
    label, colour, light = NOTES[note]
    if kind == "key":
        w, h, frames = KEY_W, KEY_H, KEY_FRAMES
        body = [key_frame(i, colour, light) for i in range(frames)]
    else:
        w, h, frames = TITLE_W, TITLE_H, TITLE_FRAMES
        body = [title_frame(i, label, colour, light) for i in range(frames)]
    look.need_frames(f"a {kind} image", frames, given)
    look.write_strip(out, w, h, frames, body)


if __name__ == "__main__":
    main()
