#!/usr/bin/env python3
"""Writes one language's flag tile as an SVG, 128 x 96.

A soft rounded tile with a thick brown outline and a gentle shine, holding
a simplified flag of a country where the language is spoken: recognisable
at a glance, not exact. The language is chosen by the output's name, as the
asset build names it (e.g. .../lang/spr_lang_de.png.svg).

Usage: flags.py OUT.svg FRAMES   (FRAMES is 1)
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

W, H = 128, 96
PAD = 5  # the outline stays inside the tile

RED, WHITE, BLUE, GREEN, YELLOW, BLACK = "#E8404A", "#FFFFFF", "#2F6FD6", "#2EA052", "#FFCE3A", "#3A2F2A"


def bands(colours, vertical=False, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)
    out, pos = [], 0.0
    for colour, weight in zip(colours, weights):
        size = weight / total * (W if vertical else H)
        if vertical:
            out.append(f'<rect x="{pos:.2f}" y="0" width="{size + 0.5:.2f}" height="{H}" fill="{colour}"/>')
        else:
            out.append(f'<rect x="0" y="{pos:.2f}" width="{W}" height="{size + 0.5:.2f}" fill="{colour}"/>')
        pos += size
    return "".join(out)


def star(cx, cy, r, colour, turn=0.0):
    pts = []
    for k in range(10):
        radius = r if k % 2 == 0 else r * 0.42
        a = -math.pi / 2 + turn + k * math.pi / 5
        pts.append(f"{cx + radius * math.cos(a):.2f},{cy + radius * math.sin(a):.2f}")
    return f'<polygon points="{" ".join(pts)}" fill="{colour}" stroke-linejoin="round"/>'


def crescent(cx, cy, r, colour, background, shift):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>'
            f'<circle cx="{cx + shift}" cy="{cy}" r="{r * 0.8:.2f}" fill="{background}"/>')


def wheel(cx, cy, r, colour):
    spokes = "".join(
        f'<line x1="{cx}" y1="{cy}" x2="{cx + r * math.cos(k * math.pi / 6):.2f}" '
        f'y2="{cy + r * math.sin(k * math.pi / 6):.2f}" stroke="{colour}" stroke-width="1.6"/>'
        for k in range(12))
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{colour}" stroke-width="2.5"/>'
            + spokes)


def union():
    """English: the crosses of the union flag, rounded off."""
    return (f'<rect width="{W}" height="{H}" fill="#2457B8"/>'
            f'<path d="M0,0 L{W},{H} M{W},0 L0,{H}" stroke="{WHITE}" stroke-width="20"/>'
            f'<path d="M0,0 L{W},{H} M{W},0 L0,{H}" stroke="{RED}" stroke-width="7"/>'
            f'<path d="M{W / 2},0 V{H} M0,{H / 2} H{W}" stroke="{WHITE}" stroke-width="30"/>'
            f'<path d="M{W / 2},0 V{H} M0,{H / 2} H{W}" stroke="{RED}" stroke-width="16"/>')


FLAGS = {
    "en": union,
    # A green field with a white sword-like stroke under a line of script.
    "ar": lambda: (f'<rect width="{W}" height="{H}" fill="#1F8A4C"/>'
                   f'<path d="M34,40 q8,-10 16,0 t16,0 t16,0 t16,0" fill="none" stroke="{WHITE}" '
                   f'stroke-width="5" stroke-linecap="round"/>'
                   f'<path d="M32,62 H92 l6,-5" fill="none" stroke="{WHITE}" stroke-width="5" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>'),
    "de": lambda: bands([BLACK, "#E03A3E", "#FFCE3A"]),
    "es": lambda: bands([RED, YELLOW, RED], weights=[1, 2, 1]) +
    f'<rect x="30" y="38" width="16" height="20" rx="5" fill="#C8403A"/>',
    "fa": lambda: bands(["#2EA052", WHITE, RED]) +
    f'<circle cx="{W / 2}" cy="{H / 2}" r="8" fill="none" stroke="{RED}" stroke-width="4"/>',
    "fr": lambda: bands([BLUE, WHITE, RED], vertical=True),
    "hi": lambda: bands(["#FF9A3C", WHITE, "#2EA052"]) + wheel(W / 2, H / 2, 11, "#1F3F9A"),
    "id": lambda: bands([RED, WHITE]),
    "it": lambda: bands(["#2EA052", WHITE, RED], vertical=True),
    "nl": lambda: bands(["#D9323E", WHITE, "#2357B0"]),
    "pl": lambda: bands([WHITE, "#E0344A"]),
    # Brazil, whose Portuguese the texts speak: a yellow rhombus on green,
    # a blue globe crossed by a white band.
    "pt": lambda: f'<rect width="{W}" height="{H}" fill="#1E9A4A"/>'
    f'<polygon points="{W / 2},{PAD + 9} {W - PAD - 10},{H / 2} {W / 2},{H - PAD - 9} '
    f'{PAD + 10},{H / 2}" fill="{YELLOW}"/>'
    f'<circle cx="{W / 2}" cy="{H / 2}" r="19" fill="#234AA5"/>'
    f'<path d="M{W / 2 - 19},{H / 2 - 3} Q{W / 2},{H / 2 - 10} {W / 2 + 19},{H / 2 + 4}" '
    f'fill="none" stroke="{WHITE}" stroke-width="4"/>',
    "ro": lambda: bands(["#2357B0", YELLOW, RED], vertical=True),
    "ru": lambda: bands([WHITE, "#2F6FD6", RED]),
    "th": lambda: bands([RED, WHITE, "#2D3A8C", WHITE, RED], weights=[1, 1, 2, 1, 1]),
    "tr": lambda: f'<rect width="{W}" height="{H}" fill="{RED}"/>' +
    crescent(50, H / 2, 22, WHITE, RED, 6) + star(80, H / 2, 11, WHITE, -math.pi / 2),
    "uk": lambda: bands(["#2F7FE0", "#FFD43A"]),
    "vi": lambda: f'<rect width="{W}" height="{H}" fill="{RED}"/>' + star(W / 2, H / 2 + 2, 26, YELLOW),
    "zh": lambda: f'<rect width="{W}" height="{H}" fill="{RED}"/>' + star(32, 32, 16, YELLOW) +
    "".join(star(x, y, 5.5, YELLOW, t) for x, y, t in
            [(58, 14, 0.5), (68, 26, 0.9), (68, 42, 0.1), (58, 54, 0.5)]),
}


def tile(code):
    inner = (f'<clipPath id="tile"><rect x="{PAD}" y="{PAD}" width="{W - 2 * PAD}" '
             f'height="{H - 2 * PAD}" rx="20"/></clipPath>')
    shine = (f'<path d="M{PAD + 12},{PAD + 16} Q{W / 2},{PAD + 2} {W - PAD - 12},{PAD + 16}" '
             f'fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" opacity="0.45"/>')
    return [f'<defs>{inner}</defs>', f'<g clip-path="url(#tile)">{FLAGS[code]()}</g>', shine,
            f'<rect x="{PAD}" y="{PAD}" width="{W - 2 * PAD}" height="{H - 2 * PAD}" rx="20" '
            f'fill="none" stroke="{BROWN}" stroke-width="6"/>']


def main():
    out, given = look.arguments()
    name = look.image_name(out)
    code = name.removeprefix("spr_lang_")
    if code == name or code not in FLAGS:
        look.fail(f"no flag for {name!r}")
    look.need_frames("a flag", 1, given)
    look.write_strip(out, W, H, 1, tile(code))


if __name__ == "__main__":
    main()
