#!/usr/bin/env python3
"""Writes one picture of the grown-ups' side as an SVG frame strip: the
parental gate and the controls of the parent corner behind it.

- UI/spr_dlg_base.png, 1 frame: the gate's window, a cream panel with a
  thick brown outline and a soft shadow down and to the left. The panel's
  centre lies 15 px right of the image's centre (the shadow takes the left
  strip), where the game centres the question and the row of answers; its
  right and top edges are the image's, where the close button is placed.
- UI/spr_captcha_greybase.png, 1 frame: the light grey card the question
  is written on.
- UI/captcha/btn_answer.png, 4 frames: a rounded answer tile per place in
  the row (yellow, green, blue, pink); the number is drawn over it.
- UI/parental/btn_sound.png, 2 frames: the sound switch, a rounded tile
  with a speaker over a toggle; 0 off (grey, the speaker crossed out, the
  knob left), 1 on (yellow, sound waves, the knob right on green).
- UI/parental/btn_music.png, 2 frames: the music switch, the same with two
  beamed notes; on is violet with yellow notes.
- UI/parental/btn_rate.png, 1 frame: a yellow pill with a star at each end;
  the game writes "rate us" in its middle.
- UI/parental/btn_other.png, 1 frame: a light blue pill with four little
  app tiles at its right end; the game writes "other games" left of them.
- UI/parental/btn_keep.png, 1 frame: a green pill with a beamed note
  and a little heart at its left end; the game writes "keep our melody"
  right of them. Shown only while a recording is kept.
- UI/btn_back.png, 1 frame: a round green button with a white arrow
  pointing back.

The corners stay transparent: the game hits a control where it is drawn.

Usage: parental.py OUT.svg FRAMES   (FRAMES comes from assets/images.json)
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

LINE = 7
SW, SH = 200, 180  # a switch frame


def shine(cx, cy, rx, ry):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#FFFFFF" opacity="0.35"/>'


def switch_tile(fill, on):
    track = "#7BC950" if on else "#CFC8BE"
    knob_x = 134 if on else 66
    return (f'<rect x="{LINE}" y="{LINE}" width="{SW - 2 * LINE}" height="{SH - 2 * LINE}" '
            f'rx="40" fill="{fill}" stroke="{BROWN}" stroke-width="{LINE}"/>'
            + shine(SW / 2, 30, 60, 12)
            + f'<rect x="48" y="126" width="104" height="34" rx="17" fill="{track}" '
            f'stroke="{BROWN}" stroke-width="5"/>'
            f'<circle cx="{knob_x}" cy="143" r="21" fill="#FFFFFF" stroke="{BROWN}" '
            f'stroke-width="5"/>')


def speaker(fill):
    return (f'<path d="M58,58 L76,58 L100,38 L100,106 L76,86 L58,86 Z" fill="{fill}" '
            f'stroke="{BROWN}" stroke-width="6" stroke-linejoin="round"/>')


def sound_frame(i):
    if i == 0:
        cross = "".join(
            f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="{BROWN}" stroke-width="7" '
            f'stroke-linecap="round"/>' for x0, y0, x1, y1 in ((116, 58, 142, 86),
                                                                (116, 86, 142, 58)))
        return switch_tile("#E6E1DA", False) + speaker("#B9B1A6") + cross
    waves = "".join(
        f'<path d="M{100 + r * math.cos(a):.1f},{72 - r * math.sin(a):.1f} A{r},{r} 0 0 1 '
        f'{100 + r * math.cos(a):.1f},{72 + r * math.sin(a):.1f}" fill="none" stroke="{BROWN}" '
        f'stroke-width="7" stroke-linecap="round"/>' for r, a in ((20, 0.8), (36, 0.8)))
    return switch_tile("#FFD23F", True) + speaker("#FFFFFF") + waves


def notes(fill):
    return (f'<g fill="{fill}" stroke="{BROWN}" stroke-width="6" stroke-linejoin="round">'
            f'<path d="M82,90 L82,44 L128,34 L128,80 L120,80 L120,48 L90,55 L90,90 Z"/>'
            f'<ellipse cx="74" cy="92" rx="15" ry="11" transform="rotate(-20 74 92)"/>'
            f'<ellipse cx="116" cy="82" rx="15" ry="11" transform="rotate(-20 116 82)"/>'
            f'</g>')


def music_frame(i):
    if i == 0:
        return switch_tile("#E6E1DA", False) + notes("#B9B1A6")
    return switch_tile("#A77BFA", True) + notes("#FFD23F")


def star(x, y, r, fill, line=5):
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append(f"{x + rr * math.cos(a):.1f},{y - rr * math.sin(a):.1f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{BROWN}" stroke-width="{line}" '
            f'stroke-linejoin="round"/>')


def pill(w, h, fill):
    return (f'<rect x="{LINE}" y="{LINE}" width="{w - 2 * LINE}" height="{h - 2 * LINE}" '
            f'rx="{(h - 2 * LINE) / 2}" fill="{fill}" stroke="{BROWN}" stroke-width="{LINE}"/>'
            + shine(w / 2, 26, w / 2 - 60, 9))


RATE_W, OTHER_W, PILL_H = 320, 300, 100


def rate_frame(_):
    return (pill(RATE_W, PILL_H, "#FFD23F") + star(46, 52, 23, "#FF9F1C")
            + star(RATE_W - 46, 52, 23, "#FF9F1C"))


def other_frame(_):
    tiles = []
    fills = ["#FF5A5F", "#7BC950", "#FFD23F", "#A77BFA"]
    for k, fill in enumerate(fills):
        x = 218 + (k % 2) * 30
        y = 22 + (k // 2) * 30
        tiles.append(f'<rect x="{x}" y="{y}" width="26" height="26" rx="8" fill="{fill}" '
                     f'stroke="{BROWN}" stroke-width="4"/>')
    return pill(OTHER_W, PILL_H, "#A9DBFF") + "".join(tiles)


KEEP_W = 340


def heart(x, y, r, fill):
    return (f'<path d="M{x},{y + r} C{x - 2 * r},{y - r / 3} {x - r},{y - 1.6 * r} {x},{y - 0.6 * r} '
            f'C{x + r},{y - 1.6 * r} {x + 2 * r},{y - r / 3} {x},{y + r} Z" fill="{fill}" '
            f'stroke="{BROWN}" stroke-width="4" stroke-linejoin="round"/>')


def keep_frame(_):
    note = (f'<g fill="#FFFFFF" stroke="{BROWN}" stroke-width="5" stroke-linejoin="round">'
            f'<path d="M34,70 L34,32 L70,24 L70,62 L64,62 L64,36 L40,41 L40,70 Z"/>'
            f'<ellipse cx="28" cy="72" rx="12" ry="9" transform="rotate(-20 28 72)"/>'
            f'<ellipse cx="62" cy="64" rx="12" ry="9" transform="rotate(-20 62 64)"/>'
            f'</g>')
    return pill(KEEP_W, PILL_H, "#8FD96B") + f'<g transform="translate(14 4)">{note}</g>' + heart(
        100, 40, 11, "#FF5A5F")


def back_frame(_):
    return (f'<circle cx="56" cy="56" r="50" fill="#7BC950" stroke="{BROWN}" stroke-width="7"/>'
            + shine(56, 30, 30, 12)
            + f'<path d="M30,56 L56,32 L56,46 L80,46 L80,66 L56,66 L56,80 Z" fill="#FFFFFF" '
            f'stroke="{BROWN}" stroke-width="6" stroke-linejoin="round"/>')


# The gate: its window, the card of the question, the answer tiles.
GATE_LINE = 8

FRAME_W, FRAME_H = 720, 456
SHADOW = 16  # how far the shadow falls left and down


def window(_):
    left, top = 2 * SHADOW + GATE_LINE / 2 - 2, GATE_LINE / 2  # panel's outline inside the image
    w, h = FRAME_W - left - GATE_LINE / 2, FRAME_H - SHADOW - GATE_LINE
    return "".join([
        f'<rect x="{left - SHADOW}" y="{top + SHADOW}" width="{w}" height="{h}" rx="46" '
        f'fill="{BROWN}" opacity="0.22"/>',
        f'<rect x="{left}" y="{top}" width="{w}" height="{h}" rx="46" fill="#FFF6E3" '
        f'stroke="{BROWN}" stroke-width="{GATE_LINE}"/>',
        # a lighter inner rim, as on the menu's tiles
        f'<rect x="{left + 14}" y="{top + 14}" width="{w - 28}" height="{h - 28}" rx="34" '
        f'fill="none" stroke="#FFE2A8" stroke-width="5"/>',
        # a little sparkle in the free top-left corner, clear of the answers
        star(left + 40, top + 46, 10, "#5FB8FF", 3),
        star(left + 66, top + 30, 7, "#FF8FB1", 3),
    ])


def greybase(_):
    return (f'<rect x="{GATE_LINE / 2 + 1}" y="{GATE_LINE / 2 + 1}" width="{540 - GATE_LINE - 2}" '
            f'height="{130 - GATE_LINE - 2}" rx="34" fill="#ECE8E2" stroke="{BROWN}" '
            f'stroke-width="6"/>'
            f'<rect x="22" y="16" width="496" height="18" rx="9" fill="#FFFFFF" opacity="0.6"/>')


ANSWER_FILLS = ["#FFD23F", "#7BC950", "#5FB8FF", "#FF8FB1"]
ANSWER = 120


def answer(i):
    return (f'<rect x="{GATE_LINE / 2 + 2}" y="{GATE_LINE / 2 + 2}" width="{ANSWER - GATE_LINE - 4}" '
            f'height="{ANSWER - GATE_LINE - 4}" rx="32" fill="{ANSWER_FILLS[i]}" stroke="{BROWN}" '
            f'stroke-width="{GATE_LINE}"/>'
            f'<ellipse cx="{ANSWER / 2}" cy="28" rx="34" ry="11" fill="#FFFFFF" opacity="0.4"/>')


PICTURES = {
    "spr_dlg_base": (window, 1, FRAME_W, FRAME_H),
    "spr_captcha_greybase": (greybase, 1, 540, 130),
    "btn_answer": (answer, 4, ANSWER, ANSWER),
    "btn_sound": (sound_frame, 2, SW, SH),
    "btn_music": (music_frame, 2, SW, SH),
    "btn_rate": (rate_frame, 1, RATE_W, PILL_H),
    "btn_other": (other_frame, 1, OTHER_W, PILL_H),
    "btn_keep": (keep_frame, 1, KEEP_W, PILL_H),
    "btn_back": (back_frame, 1, 112, 112),
}


def main():
    out, given = look.arguments()
    name = look.image_name(out)
    if name not in PICTURES:
        look.fail(f"no grown-ups' picture named {os.path.basename(out)!r}")
    draw, frames, w, h = PICTURES[name]
    look.need_frames(name, frames, given)
    body = [f'<g transform="translate({i * w} 0)">{draw(i)}</g>' for i in range(frames)]
    look.write_strip(out, w, h, frames, body)


if __name__ == "__main__":
    main()
