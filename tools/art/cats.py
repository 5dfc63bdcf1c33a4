#!/usr/bin/env python3
"""Writes one board or one cat of the cats screen as an SVG frame strip.

Boards (UI/cats/board_<n>.png), 100 x 48 a frame, 2 frames: a little stage
block in its cat's colour, with a light top the cat stands on, two lamps on
its front and a thick brown outline; frame 0 up, frame 1 pressed (sunk, its
top and lamps glowing). The board is pressed from the top, so its bottom
stays put. The corners stay
transparent: the game hits the board where it is drawn (the alpha is the
mask).

Cats (UI/cats/cat_<n>.png), 112 x 112 a frame, 2 frames: a round sitting cat
in its own colour; frame 0 quiet (eyes open, small smile), frame 1 singing
(happy closed eyes, a wide open mouth, a note in its colour beside the
head). The paws
reach down to a pixel above the bottom edge: the cat stands on its board.

n is the key number plus one, 1 to 8. The image is chosen by the output's
name, as the asset build names it (e.g. .../UI/cats/cat_5.png.svg).

Usage: cats.py OUT.svg FRAMES   (FRAMES is 2)
"""

import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

LINE = 6  # outline width in pixels
FRAMES = 2

# n -> (fur, light fur, stripe of the board); do to the upper do
CATS = {
    "1": ("#FF9A3C", "#FFE0C2"),  # ginger
    "2": ("#A7B1C2", "#E6EAF0"),  # grey
    "3": ("#FF8FB8", "#FFD9E8"),  # pink
    "4": ("#FFD23F", "#FFF3C4"),  # yellow
    "5": ("#6FB7FF", "#D6EBFF"),  # blue
    "6": ("#7ED67A", "#DDF5DB"),  # green
    "7": ("#B38BFF", "#E8DDFF"),  # purple
    "8": ("#FFFFFF", "#FFE1EA"),  # white
}

BOARD_W, BOARD_H = 100, 48
BOARD_PRESS = [0, 8]  # pixels the top comes down, by frame
CAT_W, CAT_H = 112, 112


outlined = look.outliner(LINE)


def board_frame(index, fur, light):
    """A little stage block: a lit top the cat stands on over a front in
    its colour; pressed, it sinks (the top comes down, the front gets
    shorter) and its top glows."""
    x0 = index * BOARD_W
    press = BOARD_PRESS[index]
    left, width = x0 + 7, BOARD_W - 14
    top, bottom = 8 + press, BOARD_H - 7
    lid = 16  # the top face's depth
    block = f'<rect x="{left}" y="{top}" width="{width}" height="{bottom - top}" rx="12"/>'
    parts = [outlined(block, fur)]
    glow = "#FFF7C2" if press else light
    parts.append(f'<rect x="{left}" y="{top}" width="{width}" height="{lid}" rx="8" fill="{glow}" '
                 f'stroke="{BROWN}" stroke-width="3"/>')
    parts.append(f'<rect x="{left + 10}" y="{top + 4}" width="{width - 44}" height="4" rx="2" '
                 f'fill="#FFFFFF" opacity="0.8"/>')
    # Two dots of light on the front, like a stage block's lamps.
    front = (top + lid + bottom) / 2
    for dx in (-16, 16):
        parts.append(f'<circle cx="{x0 + BOARD_W / 2 + dx}" cy="{front:.1f}" r="3.5" '
                     f'fill="{"#FFF7C2" if press else light}" stroke="{BROWN}" stroke-width="1.5"/>')
    return "\n".join(parts)


def note(x, y, fill):
    """A small eighth note in the cat's colour, outlined like the rest."""
    shapes = (f'<ellipse cx="{x}" cy="{y}" rx="7" ry="5.5" transform="rotate(-20 {x} {y})"/>'
              f'<rect x="{x + 4}" y="{y - 22}" width="4" height="22" rx="2"/>'
              f'<path d="M{x + 7},{y - 22} q9,4 8,14 q-2,-6 -8,-7 z"/>')
    return look.outliner(2.5)(shapes, fill)


def cat_frame(index, fur, light):
    x0 = index * CAT_W
    cx = x0 + CAT_W / 2
    singing = index == 1
    parts = []
    # tail behind the body, curling up on the right
    parts.append(f'<path d="M{cx + 22},{CAT_H - 16} q20,-4 16,-30 q-2,-9 -8,-7" fill="none" '
                 f'stroke="{BROWN}" stroke-width="16" stroke-linecap="round"/>')
    parts.append(f'<path d="M{cx + 22},{CAT_H - 16} q20,-4 16,-30 q-2,-9 -8,-7" fill="none" '
                 f'stroke="{fur}" stroke-width="6" stroke-linecap="round"/>')
    # body and paws, their outlines ending a pixel above the bottom edge so
    # the frame cuts neither
    parts.append(outlined(f'<ellipse cx="{cx}" cy="{CAT_H - 30}" rx="26" ry="22"/>', fur))
    parts.append(f'<ellipse cx="{cx}" cy="{CAT_H - 28}" rx="14" ry="13" fill="{light}"/>')
    for dx in (-12, 12):
        parts.append(outlined(f'<ellipse cx="{cx + dx}" cy="{CAT_H - 10}" rx="9" ry="5"/>', light, 3))
    # ears, then the head over them
    for side in (-1, 1):
        ear = (f'<path d="M{cx + side * 30},{50} L{cx + side * 28},{16} '
               f'L{cx + side * 8},{32} Z"/>')
        parts.append(outlined(ear, fur))
        parts.append(f'<path d="M{cx + side * 26},{42} L{cx + side * 25},{24} L{cx + side * 14},{33} Z" '
                     f'fill="#FFB3C7"/>')
    parts.append(outlined(f'<ellipse cx="{cx}" cy="48" rx="32" ry="27"/>', fur))
    parts.append(f'<ellipse cx="{cx}" cy="58" rx="18" ry="12" fill="{light}"/>')
    # eyes
    if singing:
        for dx in (-12, 12):
            parts.append(f'<path d="M{cx + dx - 6},{45} q6,-7 12,0" fill="none" stroke="{BROWN}" '
                         f'stroke-width="3.5" stroke-linecap="round"/>')
    else:
        for dx in (-12, 12):
            parts.append(f'<ellipse cx="{cx + dx}" cy="43" rx="4.5" ry="6" fill="{BROWN}"/>')
            parts.append(f'<circle cx="{cx + dx + 1.5}" cy="41" r="1.6" fill="#FFFFFF"/>')
    # cheeks, nose, mouth, whiskers
    for dx in (-20, 20):
        parts.append(f'<ellipse cx="{cx + dx}" cy="55" rx="5" ry="3.5" fill="#FF8FA3" opacity="0.7"/>')
    parts.append(f'<path d="M{cx - 4},{51} h8 l-4,4 z" fill="#E8587A" stroke="{BROWN}" '
                 f'stroke-width="1.5" stroke-linejoin="round"/>')
    if singing:
        parts.append(f'<ellipse cx="{cx}" cy="64" rx="7.5" ry="9" fill="#C0394F" stroke="{BROWN}" '
                     f'stroke-width="2.5"/>'
                     f'<ellipse cx="{cx}" cy="69" rx="4.5" ry="3" fill="#FF8FA3"/>')
    else:
        parts.append(f'<path d="M{cx - 6},{58} q3,4 6,0 q3,4 6,0" fill="none" stroke="{BROWN}" '
                     f'stroke-width="2.5" stroke-linecap="round"/>')
    for side in (-1, 1):
        for dy in (-2, 4):
            parts.append(f'<path d="M{cx + side * 14},{56 + dy / 2} l{side * 16},{dy}" '
                         f'stroke="{BROWN}" stroke-width="2" stroke-linecap="round"/>')
    if singing:
        parts.append(note(x0 + 13, 33, fur))
    return "\n".join(parts)


def main():
    out, given = look.arguments()
    kind, _, n = look.image_name(out).partition("_")
    if n not in CATS or kind not in ("board", "cat"):
        look.fail(f"no cats image named {os.path.basename(out)!r}")
    look.need_frames(f"a {kind} image", FRAMES, given)
    fur, light = CATS[n]
    if kind == "board":
        w, h = BOARD_W, BOARD_H
        body = [board_frame(i, fur, light) for i in range(FRAMES)]
    else:
        w, h = CAT_W, CAT_H
        body = [cat_frame(i, fur, light) for i in range(FRAMES)]
    look.write_strip(out, w, h, FRAMES, body)


if __name__ == "__main__":
    main()
