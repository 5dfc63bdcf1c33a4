#!/usr/bin/env python3
"""Writes one transport button of the music screens as an SVG frame strip.

Every button is a round, 100 x 100 tile a frame with a thick brown outline
and a shine, in the style of the menu buttons:

- UI/transport/btn_record.png, 4 frames: 0 idle (a red dot on cream), 1 and
  3 in between (a pink tile, the dot half lit), 2 recording (a red tile,
  a white dot with sound rings).
- UI/transport/btn_play.png, 2 frames: 0 idle or paused (a play triangle on
  green), 1 replay running (pause bars on orange).
- UI/transport/btn_note.png, 2 frames: 0 tune off (a violet note on sky
  blue), 1 tune on (a bright note on violet with sparkles).
- UI/transport/btn_home.png, 1 frame: a house with a red roof on yellow (the
  home button; it squeezes when pressed but never changes its look).

The button is chosen by the output's name, as the asset build names it
(e.g. .../UI/transport/btn_play.png.svg). The corners stay transparent: the
game hits the button where it is drawn.

Usage: transport.py OUT.svg FRAMES   (FRAMES comes from assets/images.json)
"""

import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

LINE = 6  # outline width in pixels
SIZE = 100
C = SIZE / 2
R = C - LINE  # the tile's radius, outline inside the frame


def tile(fill):
    return (f'<circle cx="{C}" cy="{C}" r="{R}" fill="{fill}" stroke="{BROWN}" '
            f'stroke-width="{LINE}"/>'
            f'<ellipse cx="{C}" cy="{C - 22}" rx="26" ry="11" fill="#FFFFFF" opacity="0.35"/>')


def dot(fill, r):
    return (f'<circle cx="{C}" cy="{C + 3}" r="{r}" fill="{fill}" stroke="{BROWN}" '
            f'stroke-width="{LINE - 1}"/>')


def rings():
    arcs = []
    for r in (27, 35):
        arcs.append(f'<path d="M{C - r * 0.7:.1f},{C + 3 - r * 0.7:.1f} '
                    f'A{r},{r} 0 0 0 {C - r * 0.7:.1f},{C + 3 + r * 0.7:.1f}" fill="none" '
                    f'stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>')
        arcs.append(f'<path d="M{C + r * 0.7:.1f},{C + 3 - r * 0.7:.1f} '
                    f'A{r},{r} 0 0 1 {C + r * 0.7:.1f},{C + 3 + r * 0.7:.1f}" fill="none" '
                    f'stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>')
    return "".join(arcs)


def record_frame(i):
    if i == 0:
        return tile("#FFF3D6") + dot("#FF5A5F", 19)
    if i == 2:
        return tile("#FF5A5F") + rings() + dot("#FFFFFF", 16)
    return tile("#FFB3BC") + dot("#FF8A8F", 17)


def play_frame(i):
    if i == 0:
        return tile("#7BC950") + (
            f'<path d="M{C - 12},{C - 18} L{C + 20},{C + 2} L{C - 12},{C + 22} Z" fill="#FFFFFF" '
            f'stroke="{BROWN}" stroke-width="{LINE - 1}" stroke-linejoin="round"/>')
    bars = "".join(
        f'<rect x="{x}" y="{C - 17}" width="13" height="38" rx="5" fill="#FFFFFF" '
        f'stroke="{BROWN}" stroke-width="{LINE - 1}"/>' for x in (C - 17, C + 4))
    return tile("#FF9F1C") + bars


def note_shape(fill):
    return (f'<g fill="{fill}" stroke="{BROWN}" stroke-width="{LINE - 1}" stroke-linejoin="round">'
            f'<ellipse cx="{C - 8}" cy="{C + 16}" rx="13" ry="10" transform="rotate(-20 {C - 8} '
            f'{C + 16})"/>'
            f'<path d="M{C + 2},{C + 14} L{C + 2},{C - 24} C{C + 16},{C - 22} {C + 24},{C - 12} '
            f'{C + 20},{C} C{C + 16},{C - 8} {C + 10},{C - 10} {C + 8},{C - 10} L{C + 8},{C + 14} Z"/>'
            f'</g>')


def sparkle(x, y, r, fill):
    return (f'<path d="M{x},{y - r} Q{x},{y} {x + r},{y} Q{x},{y} {x},{y + r} Q{x},{y} {x - r},{y} '
            f'Q{x},{y} {x},{y - r} Z" fill="{fill}"/>')


def note_frame(i):
    if i == 0:
        # Off, but plainly a button to tap: a sky-blue tile with the violet
        # note of the tune, not the grey of something disabled.
        return tile("#A8DAFF") + note_shape("#8F5CF7")
    return (tile("#8F5CF7") + note_shape("#FFC914") + sparkle(C - 24, C - 14, 8, "#FFFFFF")
            + sparkle(C + 26, C + 18, 6, "#FFE9A8"))


def home_frame(_):
    roof = (f'<path d="M{C - 26},{C - 2} L{C},{C - 26} L{C + 26},{C - 2} Z" fill="#FF5A5F" '
            f'stroke="{BROWN}" stroke-width="{LINE - 1}" stroke-linejoin="round"/>')
    chimney = (f'<rect x="{C + 10}" y="{C - 26}" width="9" height="16" rx="2" fill="#FF5A5F" '
               f'stroke="{BROWN}" stroke-width="{LINE - 2}"/>')
    walls = (f'<rect x="{C - 19}" y="{C - 4}" width="38" height="28" rx="4" fill="#FFFFFF" '
             f'stroke="{BROWN}" stroke-width="{LINE - 1}" stroke-linejoin="round"/>')
    door = (f'<rect x="{C - 6}" y="{C + 6}" width="12" height="18" rx="5" fill="#7BC950" '
            f'stroke="{BROWN}" stroke-width="{LINE - 2}"/>')
    return tile("#FFD23F") + chimney + walls + roof + door


BUTTONS = {"btn_record": (record_frame, 4), "btn_play": (play_frame, 2), "btn_note": (note_frame, 2),
           "btn_home": (home_frame, 1)}


def main():
    out, given = look.arguments()
    name = look.image_name(out)
    if name not in BUTTONS:
        look.fail(f"no transport button named {os.path.basename(out)!r}")
    draw, frames = BUTTONS[name]
    look.need_frames(name, frames, given)
    body = [f'<g transform="translate({i * SIZE} 0)">{draw(i)}</g>' for i in range(frames)]
    look.write_strip(out, SIZE, SIZE, frames, body)


if __name__ == "__main__":
    main()
