#!/usr/bin/env python3
"""Writes one piano key or one note title as an SVG frame strip.

Keys (UI/piano/key_<note>.png), 104 x 240 a frame, 13 frames: one white key
of a toy piano, standing edge to edge with its neighbours (the game places
them KEY_W apart), with a sticker in the note's own colour near its front.
The black keys sit where a piano has them, between do-re, re-mi, fa-sol,
sol-la and la-si: each key carries the half of a black key that overlaps
it on either side, cut at its own edge, so two neighbours show one whole
black key. They are decoration: a touch on one plays the white key whose
half it is. Frame 0 at rest, frames 1 to 10 down, then springing back and
nearly at rest: a pressed key sinks under the case (a shadow grows over
its top, its front edge thins), takes on the note's colour and its
sticker is pressed flat and moves down; the black halves stay still. The key's outline is
half as thick as the art's: two neighbours' outlines make one line, and
the case in the background draws the thick outline around them all. The
key's corners are rounded and stay transparent: the game hits the key
where it is drawn (the alpha is the mask).

Titles (UI/piano/title_<note>.png), 104 x 76 a frame, 2 frames: the note's
name in a rounded bubble, one above each key; frame 0 at rest, frame 1
(while bouncing) lit in the note's colour with two sparkles.

The note is chosen by the output's name, as the asset build names it
(e.g. .../UI/piano/key_sol.png.svg).

Usage: piano.py OUT.svg FRAMES   (FRAMES is 13 for keys, 2 for titles)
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

# Pixels the key sinks, by frame: at rest; down through the ten frames a
# held finger takes to sound the note again (the game takes a held key
# back to frame 1 at each note); then springing back.
KEY_PRESS = [0] + [14] * 10 + [8, 3]
KEY_W, KEY_H, KEY_FRAMES = 104, 240, len(KEY_PRESS)
KEY_DEEPEST = max(KEY_PRESS)
TITLE_W, TITLE_H, TITLE_FRAMES = 104, 76, 2

# Which sides of each white key carry half a black key (left, right).
ORDER = list(NOTES)
BLACK_AFTER = {"do", "re", "fa", "sol", "la"}  # a black key follows these
BLACK_W, BLACK_H = 58, 146  # the whole black key
BLACK, BLACK_SHINE = "#4A2C1E", "#8A6450"


outlined = look.outliner(LINE)
thin = look.outliner(LINE // 2)


def mix(colour, other, t):
    """colour moved a fraction t of the way towards other (#RRGGBB)."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


def black_half(edge):
    """The black key centred on x = edge (0 or KEY_W) of one frame; the
    frame's clip cuts it to the half on this key."""
    x = edge - BLACK_W / 2
    body = f'<rect x="{x}" y="-20" width="{BLACK_W}" height="{BLACK_H + 20}" rx="12"/>'
    front = (f'<path d="M{x},{BLACK_H - 14} H{x + BLACK_W} V{BLACK_H - 12} q0,12 -12,12 '
             f'H{x + 12} q-12,0 -12,-12 Z" fill="{BLACK_SHINE}"/>')
    shine = (f'<rect x="{x + 9}" y="6" width="9" height="{BLACK_H - 52}" rx="4.5" '
             f'fill="{BLACK_SHINE}" opacity="0.8"/>')
    return thin(body, BLACK) + "\n" + front + "\n" + shine


def key_frame(index, note, colour, light):
    x0 = index * KEY_W
    press = KEY_PRESS[index]
    depth = press / KEY_DEEPEST
    half = LINE // 2
    # Rounded at both ends, so the corners stay out of the key's shape.
    left, top, right, bottom = half, half, KEY_W - half, KEY_H - half
    # Down, the face takes the note's colour plainly, not a tint of white.
    face = mix(light, colour, 0.45 * depth) if press else "#FFFFFF"
    shape = (f'<path d="M{left},{top + 10} q0,-10 10,-10 H{right - 10} q10,0 10,10 '
             f'V{bottom - 16} q0,16 -16,16 H{left + 16} q-16,0 -16,-16 Z"/>')
    parts = [thin(shape, face)]
    # The front edge: thick at rest, thinner as the key goes down.
    lip = 18 - press
    parts.append(f'<path d="M{left},{bottom - lip} H{right} V{bottom - 16} '
                 f'q0,16 -16,16 H{left + 16} q-16,0 -16,-16 Z" fill="{mix(light, colour, 0.35)}"/>')
    parts.append(f'<path d="M{left},{bottom - lip} H{right}" stroke="{BROWN}" stroke-width="3"/>')
    if press:
        parts.append(f'<path d="M{left},{top + press * 2} V{top + 10} q0,-10 10,-10 H{right - 10} '
                     f'q10,0 10,10 V{top + press * 2} Z" fill="{BROWN}" '
                     f'opacity="{0.12 + 0.18 * depth:.2f}"/>')
    sticker_y = bottom - lip - 34 + press
    # Pressed flat: lower and wider, darker, its shine gone.
    ry = 15 - 5 * depth
    rx = 15 + 2 * depth
    sticker = mix(colour, BROWN, 0.3 * depth)
    parts.append(outlined(f'<ellipse cx="{KEY_W / 2}" cy="{sticker_y + 15 - ry}" rx="{rx}" '
                          f'ry="{ry}"/>', sticker, 3))
    if depth < 0.5:
        parts.append(f'<circle cx="{KEY_W / 2 - 5}" cy="{sticker_y - 5}" r="4.5" fill="#FFFFFF" '
                     f'opacity="0.7"/>')
    i = ORDER.index(note)
    if i > 0 and ORDER[i - 1] in BLACK_AFTER:
        parts.append(black_half(0))
    if note in BLACK_AFTER:
        parts.append(black_half(KEY_W))
    return (f'<g transform="translate({x0} 0)" clip-path="url(#key)">' + "\n".join(parts)
            + "</g>")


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
        body = [f'<defs><clipPath id="key"><rect width="{w}" height="{h}"/></clipPath></defs>']
        body += [key_frame(i, note, colour, light) for i in range(frames)]
    else:
        w, h, frames = TITLE_W, TITLE_H, TITLE_FRAMES
        body = [title_frame(i, label, colour, light) for i in range(frames)]
    look.need_frames(f"a {kind} image", frames, given)
    look.write_strip(out, w, h, frames, body)


if __name__ == "__main__":
    main()
