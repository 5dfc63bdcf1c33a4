#!/usr/bin/env python3
"""Writes one piece of the language screen as an SVG, in the house style
(bright, rounded, thick brown outlines):

- lang/spr_check.png, 48 x 48: the tick on the current language, white on a
  green disc.
- lang/spr_download.png, 48 x 48: the download badge, a white arrow into a
  tray on a blue disc.
- lang/spr_no_wifi.png, 72 x 72: the no-network badge over a greyed flag,
  the three arcs of a signal crossed out in red on a cream disc.
- lang/progress_empty.png, 520 x 110: the empty bar, a cream groove whose
  middle lies 20 pixels below the image's (the game draws the fill there),
  under a row of three small notes.
- lang/progress_full.png, 520 x 42: the fill, a green pill with light
  stripes, 10 pixels in from each side; the game shows the share downloaded
  of the pill's length, from its left end.
- lang/progress_end.png, 40 frames of 21 x 42: the fill's round right end,
  its last 21 pixels (the radius), one frame for each place of its stripes,
  which repeat every 40 pixels: the game draws the fill cut short of the
  share and this end after it, so the fill ends round at any share.
- lang/btn_loc_back.png, 100 x 100: the back button, a white arrow to the
  left on a yellow disc.

The piece is chosen by the output's name, as the asset build names it
(e.g. .../lang/spr_check.png.svg).

Usage: lang_ui.py OUT.svg FRAMES   (FRAMES is 1)
"""

import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

LINE = 5  # outline width of the badges, pixels
SHINE = "#FFFFFF"


def disc(size, fill, line=LINE):
    c = size / 2
    return (f'<circle cx="{c}" cy="{c}" r="{c - line}" fill="{fill}" stroke="{BROWN}" '
            f'stroke-width="{line}"/>'
            f'<ellipse cx="{c}" cy="{c * 0.55:.1f}" rx="{c * 0.5:.1f}" ry="{c * 0.2:.1f}" '
            f'fill="{SHINE}" opacity="0.35"/>')


def stroke(d, colour, width, extra=""):
    """An open path drawn as a brown-edged line: brown underneath, colour on top."""
    return (f'<path d="{d}" fill="none" stroke="{BROWN}" stroke-width="{width + 2 * (LINE - 1)}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')


def check():
    return 48, 48, [disc(48, "#5CC860"), stroke("M14,25 L21,32 L34,17", SHINE, 5)]


def download():
    return 48, 48, [disc(48, "#3FA3F0"),
                    stroke("M24,12 V28 M17,22 L24,29 L31,22", SHINE, 4),
                    stroke("M14,33 V36 H34 V33", SHINE, 4)]


def no_wifi():
    s, c = 72, 36
    k = 0.7071  # the arcs span a quarter turn about the dot, centred upwards
    base = c + 11
    arcs = "".join(f"M{c - r * k:.1f},{base - r * k:.1f} A{r},{r} 0 0 1 {c + r * k:.1f},{base - r * k:.1f} "
                   for r in (12, 22))
    grey = "#8D99A6"
    parts = [disc(s, "#FFF3D6", LINE + 1),
             f'<path d="{arcs}" fill="none" stroke="{grey}" stroke-width="5" stroke-linecap="round"/>',
             f'<circle cx="{c}" cy="{base}" r="4" fill="{grey}"/>',
             stroke(f"M{c - 17},{c - 17} L{c + 17},{c + 17}", "#F0474F", 5)]
    return s, s, parts


def notes(x, y, fill):
    """A small beamed pair of notes, 26 wide, its heads on the line y."""
    return (f'<g stroke="{BROWN}" stroke-width="3" stroke-linejoin="round">'
            f'<ellipse cx="{x + 5}" cy="{y}" rx="6" ry="4.5" fill="{fill}"/>'
            f'<ellipse cx="{x + 21}" cy="{y - 3}" rx="6" ry="4.5" fill="{fill}"/>'
            f'<path d="M{x + 10},{y} V{y - 20} L{x + 26},{y - 23} V{y - 3}" fill="none"/>'
            f'</g>')


def progress_empty():
    w, h = 520, 110
    groove_h, groove_mid = 54, h / 2 + 20  # the fill's centre lies 20 below the image's
    top = groove_mid - groove_h / 2
    parts = [f'<rect x="{LINE}" y="{top}" width="{w - 2 * LINE}" height="{groove_h}" '
             f'rx="{groove_h / 2}" fill="#FFF3D6" stroke="{BROWN}" stroke-width="{LINE + 1}"/>',
             f'<rect x="{LINE + 12}" y="{top + 7}" width="{w - 2 * LINE - 24}" height="9" rx="4.5" '
             f'fill="#E9D9B8"/>']
    parts += [notes(x, 32, fill) for x, fill in ((180, "#FF7A7F"), (247, "#FFCE3A"), (314, "#3FA3F0"))]
    return w, h, parts


FILL_W, FILL_H, FILL_INSET = 520, 42, 10  # the fill image; its pill's ends are h/2 round
STRIPE = 40  # the fill's stripes repeat every this many pixels


def fill_pill(x0, x1, phase, tag):
    """The fill's pill from x0 to x1 with round ends, its stripes moved
    `phase` pixels left: the pill's parts as drawn into one image."""
    h = FILL_H
    clip = (f'<clipPath id="pill{tag}"><rect x="{x0}" y="0" width="{x1 - x0}" height="{h}" '
            f'rx="{h / 2}"/></clipPath>')
    # Stripes lie at -20 - phase plus whole stripes; the first drawn is the
    # last that starts at most 30 left of the pill (a stripe is 36 wide).
    first = x0 - 30 - (x0 - 30 + 20 + phase) % STRIPE
    stripes = "".join(f'<path d="M{x},{h} L{x + 22},0 H{x + 36} L{x + 14},{h} Z" fill="{SHINE}" '
                      f'opacity="0.22"/>' for x in range(first, x1, STRIPE))
    x, w = x0 - FILL_INSET, x1 - x0 + 2 * FILL_INSET  # the colour bands, past the pill's ends
    return [f"<defs>{clip}</defs>",
            f'<g clip-path="url(#pill{tag})"><rect x="{x}" width="{w}" height="{h}" '
            f'fill="#6CCB4E"/>{stripes}'
            f'<rect x="{x0 + 14}" y="6" width="{x1 - x0 - 28}" height="8" rx="4" fill="{SHINE}" '
            f'opacity="0.45"/>'
            f'<rect x="{x}" y="{h - 9}" width="{w}" height="9" fill="#3F9E3A" opacity="0.55"/></g>']


def progress_full():
    return FILL_W, FILL_H, fill_pill(FILL_INSET, FILL_W - FILL_INSET, 0, "")


def progress_end():
    """The fill's round right end, one frame per phase of its stripes: frame
    k is the last h/2 pixels of a pill whose end lies at a fill column
    that is k past a whole number of stripes, plus h/2."""
    w, h = FILL_H // 2, FILL_H
    parts = []
    for k in range(STRIPE):
        x = k * w
        parts.append(f'<defs><clipPath id="frame{k}"><rect x="{x}" y="0" width="{w}" height="{h}"/>'
                     f'</clipPath></defs><g clip-path="url(#frame{k})">')
        # A pill long enough to fill the frame, ending at its right edge, its
        # stripes where the fill's are: the frame's left edge stands for fill
        # column k (and whole stripes on), image column x.
        parts += fill_pill(x + w - 4 * STRIPE, x + w, k - x, f"_{k}")
        parts.append("</g>")
    return w, h, parts


def back():
    s, c = 100, 50
    arrow = f"M{c + 18},{c} H{c - 16} M{c - 2},{c - 15} L{c - 17},{c} L{c - 2},{c + 15}"
    return s, s, [disc(s, "#FFCE3A", 6), stroke(arrow, SHINE, 9)]


PIECES = {"spr_check": check, "spr_download": download, "spr_no_wifi": no_wifi,
          "progress_empty": progress_empty, "progress_full": progress_full,
          "progress_end": progress_end, "btn_loc_back": back}


def main():
    out, given = look.arguments()
    name = look.image_name(out)
    if name not in PIECES:
        look.fail(f"no piece {name!r}")
    frames = STRIPE if name == "progress_end" else 1
    look.need_frames("a piece of the language screen", frames, given)
    w, h, parts = PIECES[name]()
    look.write_strip(out, w, h, frames, parts)


if __name__ == "__main__":
    main()
