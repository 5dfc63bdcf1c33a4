#!/usr/bin/env python3
"""Writes one board or one cat of the cats screen as an SVG frame strip.

Boards (UI/cats/board_<n>.png), 100 x 48 a frame, 2 frames: a rounded
wooden board with a stripe in its cat's colour and a thick brown outline;
frame 0 up, frame 1 pressed (sunk and squeezed, the stripe lit). The board
is pressed from the top, so its bottom stays put. The corners stay
transparent: the game hits the board where it is drawn (the alpha is the
mask).

Cats (UI/cats/cat_<n>.png), 112 x 112 a frame, 2 frames: a round sitting cat
in its own colour; frame 0 quiet (eyes open, small smile), frame 1 singing
(happy closed eyes, round open mouth, a note beside the head). The paws
touch the bottom edge: the cat stands on its board.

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
    "8": ("#F2C894", "#FFF1DE"),  # cream
}

BOARD_W, BOARD_H = 100, 48
BOARD_PRESS = [0, 8]  # pixels the top comes down, by frame
CAT_W, CAT_H = 112, 112


outlined = look.outliner(LINE)


def board_frame(index, fur, light):
    x0 = index * BOARD_W
    top, bottom = 8 + BOARD_PRESS[index], BOARD_H - 7
    left, width = x0 + 7, BOARD_W - 14
    height = bottom - top
    wood = "#E0A96D" if index == 0 else "#EDBE86"
    body = f'<rect x="{left}" y="{top}" width="{width}" height="{height}" rx="13"/>'
    stripe_fill = fur if index == 0 else light
    stripe = (f'<rect x="{left + 8}" y="{top + height / 2 - 5:.1f}" width="{width - 16}" '
              f'height="10" rx="5" fill="{stripe_fill}" stroke="{BROWN}" stroke-width="2"/>')
    shine = (f'<rect x="{left + 10}" y="{top + 4}" width="{width - 40}" height="4" rx="2" '
             f'fill="#FFFFFF" opacity="0.5"/>')
    nails = "".join(f'<circle cx="{left + dx}" cy="{top + height / 2:.1f}" r="2.5" fill="{BROWN}"/>'
                    for dx in (5, width - 5))
    return outlined(body, wood) + "\n" + stripe + "\n" + shine + "\n" + nails


def note(x, y):
    """A small eighth note, outlined like the rest."""
    return (f'<g fill="{BROWN}"><ellipse cx="{x}" cy="{y}" rx="6" ry="5" transform="rotate(-20 {x} {y})"/>'
            f'<rect x="{x + 4}" y="{y - 20}" width="3" height="20"/>'
            f'<path d="M{x + 7},{y - 20} q8,4 7,13 q-2,-6 -7,-7 z"/></g>')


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
    # body and paws
    parts.append(outlined(f'<ellipse cx="{cx}" cy="{CAT_H - 28}" rx="26" ry="22"/>', fur))
    parts.append(f'<ellipse cx="{cx}" cy="{CAT_H - 26}" rx="14" ry="13" fill="{light}"/>')
    for dx in (-12, 12):
        parts.append(outlined(f'<ellipse cx="{cx + dx}" cy="{CAT_H - 9}" rx="9" ry="5"/>', light, 3))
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
        parts.append(f'<ellipse cx="{cx}" cy="63" rx="6" ry="7" fill="#C0394F" stroke="{BROWN}" '
                     f'stroke-width="2.5"/>')
    else:
        parts.append(f'<path d="M{cx - 6},{58} q3,4 6,0 q3,4 6,0" fill="none" stroke="{BROWN}" '
                     f'stroke-width="2.5" stroke-linecap="round"/>')
    for side in (-1, 1):
        for dy in (-2, 4):
            parts.append(f'<path d="M{cx + side * 14},{56 + dy / 2} l{side * 16},{dy}" '
                         f'stroke="{BROWN}" stroke-width="2" stroke-linecap="round"/>')
    if singing:
        parts.append(note(x0 + 9, 28))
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
