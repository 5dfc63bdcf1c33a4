#!/usr/bin/env python3
"""Writes the end-of-play curtain: its parts as SVGs, and the skeletal
animation UI/win_end/zastavka.json that moves them.

The animation (one track, "end", 66 frames on a 1440 x 800 canvas with its
origin in the middle, so the entity at the screen's centre spans the widest
layout):
  0-22   a scalloped valance drops in and two lavender curtains, six swaying
         folds each, sweep in from the sides and meet in the middle;
  16-33  a smiling sun pops up between them, rays turning, and coloured
         music notes swirl in around it;
  22-42  the screen is covered edge to edge (the game holds frame 38 while
         an advert may show); the notes bob;
  42-65  the notes fly off, the sun shrinks away, the curtains sweep back
         out and the valance lifts: by the last frame nothing is left on
         the canvas.
The right curtain is the left one mirrored (a bone with x scale -1).

Parts (the asset build rasterises each; listed in assets/images.json):
  UI/win_end/fold.png      one curtain fold, 180 x 900
  UI/win_end/valance.png   the scalloped band across the top, 1520 x 190
  UI/win_end/sun_rays.png  the sun's rays, 340 x 340
  UI/win_end/sun_face.png  the sun's smiling face, 220 x 220
  UI/win_end/note_*.png    music notes: pink, blue, green, orange, 100 x 130
  UI/win_end/note_pair.png two beamed notes, teal, 130 x 130
  UI/win_end/star.png      a twinkling star, 70 x 70

Usage: win_end.py OUT.svg FRAMES   (the part is chosen by the output's name,
                                    e.g. .../UI/win_end/fold.png.svg; FRAMES is 1)
       win_end.py --json OUT.json  (the animation)
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

LINE = 6  # outline width in pixels

CANVAS_W, CANVAS_H = 1440, 800
CX, CY = CANVAS_W / 2, CANVAS_H / 2
FRAMES = 66


outlined = look.outliner(LINE)


# --- parts: (width, height, pivot, drawing) ---

FOLD_W, FOLD_H = 180, 900


def fold():
    # Straight sides (neighbours overlap by 40 pixels), a rounded hem, a
    # light stripe down the middle; the top hides under the valance.
    w, h, r = FOLD_W, FOLD_H, 44
    m = LINE
    shape = (f'<path d="M{m},0 L{m},{h - r - m} Q{m},{h - m} {w / 2},{h - m} '
             f'Q{w - m},{h - m} {w - m},{h - r - m} L{w - m},0 Z"/>')
    shade = ('<defs><linearGradient id="fold" x1="0" y1="0" x2="1" y2="0">'
             '<stop offset="0" stop-color="#8A6BEA"/><stop offset="0.38" stop-color="#C2ADFF"/>'
             '<stop offset="0.62" stop-color="#A98CFA"/><stop offset="1" stop-color="#7D5DE0"/>'
             '</linearGradient></defs>')
    gleam = (f'<path d="M{w * 0.36:.0f},20 L{w * 0.36:.0f},{h - 90}" stroke="#FFFFFF" '
             f'stroke-opacity="0.35" stroke-width="12" stroke-linecap="round"/>')
    dots = "".join(f'<circle cx="{w / 2 + (18 if k % 2 else -18)}" cy="{140 + k * 120}" r="9" '
                   f'fill="#FFE27A" opacity="0.9"/>' for k in range(6))
    return shade + outlined(shape, "url(#fold)") + gleam + dots


VALANCE_W, VALANCE_H = 1520, 190


def valance():
    w, band = VALANCE_W, 120
    scallops = 19
    step = w / scallops
    d = f"M-10,-10 L{w + 10},-10 L{w + 10},{band}"
    for k in range(scallops, 0, -1):
        x1 = (k - 1) * step
        d += f" Q{x1 + step / 2:.1f},{band + 2 * 58} {x1:.1f},{band}"
    d += " Z"
    body = outlined(f'<path d="{d}"/>', "#FFC914")
    stripe = (f'<rect x="-10" y="{band - 44}" width="{w + 20}" height="18" fill="#FF9F1C" '
              f'opacity="0.8"/>')
    beads = "".join(f'<circle cx="{(k + 0.5) * step:.1f}" cy="{band + 40}" r="10" '
                    f'fill="#FF6FB5" stroke="{BROWN}" stroke-width="4"/>' for k in range(scallops))
    return body + stripe + beads


def sun_rays():
    c = 170
    rays = "".join(f'<path d="M-22,-96 L0,-{c - LINE - 4} L22,-96 Z" '
                   f'transform="translate({c} {c}) rotate({k * 30})"/>' for k in range(12))
    return outlined(rays, "#FF9F1C", 5)


def sun_face():
    c, r = 110, 100
    face = (f'<path d="M{c - 48},{c - 14} q14,-18 28,0" fill="none" stroke="{BROWN}" '
            f'stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M{c + 20},{c - 14} q14,-18 28,0" fill="none" stroke="{BROWN}" '
            f'stroke-width="7" stroke-linecap="round"/>'
            f'<ellipse cx="{c - 58}" cy="{c + 18}" rx="15" ry="9" fill="#FF8C6B" opacity="0.65"/>'
            f'<ellipse cx="{c + 58}" cy="{c + 18}" rx="15" ry="9" fill="#FF8C6B" opacity="0.65"/>'
            f'<path d="M{c - 36},{c + 16} Q{c},{c + 62} {c + 36},{c + 16} Z" fill="#FFFFFF" '
            f'stroke="{BROWN}" stroke-width="6" stroke-linejoin="round"/>'
            f'<ellipse cx="{c - 30}" cy="{c - 58}" rx="26" ry="12" transform="rotate(-25 {c - 30} '
            f'{c - 58})" fill="#FFFFFF" opacity="0.45"/>')
    return outlined(f'<circle cx="{c}" cy="{c}" r="{r - LINE}"/>', "#FFD93B") + face


NOTE_SHAPES = ('<ellipse cx="0" cy="0" rx="24" ry="18" transform="rotate(-20)"/>'
               '<rect x="13" y="-86" width="11" height="86" rx="5.5"/>'
               '<path d="M16,-84 C42,-80 58,-62 52,-36 C44,-52 32,-58 18,-58 Z"/>')


def note(fill):
    def draw():
        return (f'<g transform="translate(38 104)">' + outlined(NOTE_SHAPES, fill, 5)
                + '<ellipse cx="-8" cy="-6" rx="8" ry="4.5" transform="rotate(-20)" '
                  'fill="#FFFFFF" opacity="0.5"/></g>')
    return draw


def note_pair():
    shapes = ('<ellipse cx="0" cy="0" rx="20" ry="15" transform="rotate(-20)"/>'
              '<ellipse cx="64" cy="-12" rx="20" ry="15" transform="rotate(-20 64 -12)"/>'
              '<rect x="10" y="-80" width="10" height="80" rx="5"/>'
              '<rect x="74" y="-92" width="10" height="80" rx="5"/>'
              '<path d="M10,-80 L84,-92 L84,-72 L10,-60 Z"/>')
    return f'<g transform="translate(26 108)">' + outlined(shapes, "#2EC4B6", 5) + "</g>"


def star():
    c, r = 35, 30
    points = []
    for k in range(10):
        radius = r if k % 2 == 0 else r * 0.5
        a = -math.pi / 2 + k * math.pi / 5
        points.append(f"{c + radius * math.cos(a):.2f},{c + radius * math.sin(a):.2f}")
    return outlined(f'<path d="M{" L".join(points)} Z"/>', "#FFE066", 4)


NOTE_COLOURS = {"pink": "#FF6FB5", "blue": "#3A86FF", "green": "#7BC950", "orange": "#FF9F1C"}

PARTS = {
    "fold": (FOLD_W, FOLD_H, (FOLD_W / 2, 0), fold),
    "valance": (VALANCE_W, VALANCE_H, (VALANCE_W / 2, 0), valance),
    "sun_rays": (340, 340, (170, 170), sun_rays),
    "sun_face": (220, 220, (110, 110), sun_face),
    "note_pair": (130, 130, (65, 65), note_pair),
    "star": (70, 70, (35, 35), star),
}
for _name, _fill in NOTE_COLOURS.items():
    PARTS[f"note_{_name}"] = (100, 130, (50, 65), note(_fill))


# --- the animation ---

FOLDS = 6
FOLD_STEP = 140  # pixels between fold centres; folds overlap by FOLD_W - FOLD_STEP
FOLD_TOP = -60   # above the canvas, under the valance


def key(frame, *values, ease=None):
    k = [frame] + [round(v, 2) for v in values]
    return k + [ease] if ease else k


def curtain_side(bones, slots, track, side):
    """One curtain: a bone at the canvas edge (mirrored on the right) and
    its folds, innermost drawn last."""
    name = f"curtain_{side}"
    edge, sx, away = (0, 1, -1) if side == "left" else (CANVAS_W, -1, 1)
    bones.append({"name": name, "parent": "root", "x": edge, "scale": [sx, 1]})
    track["bones"][name] = {"position": [
        key(0, edge + away * 800, 0, ease="out"), key(22, edge, 0), key(42, edge, 0, ease="in"),
        key(60, edge + away * 830, 0)]}
    for k in reversed(range(FOLDS)):
        fold_name = f"{side}_fold_{k}"
        # Fold 0 is the innermost, its centre 70 pixels short of the middle.
        bones.append({"name": fold_name, "parent": name, "x": CX - FOLD_STEP / 2 - FOLD_STEP * k,
                      "y": FOLD_TOP})
        slots.append({"name": fold_name, "bone": fold_name, "image": "fold.png",
                      "pivot": [FOLD_W / 2, 0]})
        # A sway that lags behind the sweep and settles before the cover.
        lag = k
        track["bones"][fold_name] = {"rotation": [
            key(0, 5 - k * 0.4, ease="inout"), key(9 + lag, -3, ease="inout"),
            key(17 + lag, 1.5, ease="inout"), key(24, 0), key(42, 0, ease="inout"),
            key(50, -4 + k * 0.3, ease="inout"), key(58, 2), key(63, 0)]}


# Notes around the sun: part, resting offset from the centre, the corner
# they come from and leave to (as a direction), first frame.
NOTES = [
    ("note_pink", (-250, -110), (-1, -1), 6),
    ("note_blue", (260, -130), (1, -1), 8),
    ("note_green", (-290, 120), (-1, 1), 10),
    ("note_orange", (280, 110), (1, 1), 12),
    ("note_pair", (-440, -10), (-1, 0), 14),
    ("note_pink", (430, 0), (1, 0), 16),
]
STARS = [(-160, -190, 24), (175, -185, 26), (-175, 195, 28), (190, 180, 30)]


def centre_pieces(bones, slots, track):
    bones.append({"name": "sun", "parent": "root", "x": CX, "y": CY})
    bones.append({"name": "sun_rays", "parent": "sun"})
    bones.append({"name": "sun_face", "parent": "sun"})
    track["bones"]["sun"] = {"scale": [
        key(0, 0, 0, ease="step"), key(16, 0, 0, ease="out"), key(24, 1.18, 1.18, ease="inout"),
        key(29, 0.93, 0.93, ease="inout"), key(33, 1, 1), key(44, 1, 1, ease="out"),
        key(47, 1.12, 1.12, ease="in"), key(56, 0, 0)],
        "position": [key(0, CX, CY), key(44, CX, CY, ease="in"), key(56, CX, CY - 60)]}
    track["bones"]["sun_rays"] = {"rotation": [key(0, 0), key(FRAMES - 1, 150)]}
    track["bones"]["sun_face"] = {"rotation": [
        key(24, -6, ease="inout"), key(31, 5, ease="inout"), key(36, 0), key(44, 0, ease="inout"),
        key(48, -8)]}
    for part in ("sun_rays", "sun_face"):
        slots.append({"name": part, "bone": part, "image": f"{part}.png",
                      "pivot": list(PARTS[part][2]), "opacity": 0})
        track["slots"][part] = {"opacity": [key(0, 0, ease="step"), key(16, 1, ease="step"),
                                            key(56, 0)]}

    for i, (x, y, first) in enumerate(STARS):
        name = f"star_{i}"
        bones.append({"name": name, "parent": "root", "x": CX + x, "y": CY + y})
        slots.append({"name": name, "bone": name, "image": "star.png",
                      "pivot": list(PARTS["star"][2]), "opacity": 0})
        track["bones"][name] = {
            "scale": [key(first, 0, 0, ease="out"), key(first + 4, 1.3, 1.3, ease="inout"),
                      key(first + 7, 0.9, 0.9, ease="inout"), key(38, 1, 1, ease="in"),
                      key(46 + i, 0, 0)],
            "rotation": [key(first, -30, ease="out"), key(38, 0, ease="in"), key(46 + i, 90)]}
        track["slots"][name] = {"opacity": [key(0, 0, ease="step"), key(first, 1, ease="step"),
                                            key(46 + i, 0)]}

    for i, (part, (x, y), (dx, dy), first) in enumerate(NOTES):
        name = f"note_{i}"
        rest_x, rest_y = CX + x, CY + y
        far_x, far_y = CX + dx * 900 + x * 0.5, CY + dy * 600 + y * 0.5
        arrive = first + 14
        leave = 42 + i
        bones.append({"name": name, "parent": "root", "x": far_x, "y": far_y})
        slots.append({"name": name, "bone": name, "image": f"{part}.png",
                      "pivot": list(PARTS[part][2]), "opacity": 0})
        bob = 10 if i % 2 else -10
        track["bones"][name] = {
            # Swirl in along a bend, bob while the screen is covered, fly off.
            "position": [
                key(first, far_x, far_y, ease="out"),
                key(first + 8, rest_x + dy * 90, rest_y - dx * 90, ease="inout"),
                key(arrive, rest_x, rest_y, ease="inout"),
                key(arrive + 5, rest_x, rest_y + bob, ease="inout"),
                key(38, rest_x, rest_y, ease="in"),
                key(leave + 16, CX + dx * 1000 + x * 2, CY + dy * 700 + y * 2 - 200)],
            "rotation": [key(first, dx * 60 + 30, ease="out"), key(arrive, -8 if i % 2 else 8,
                                                                  ease="inout"),
                         key(38, 0, ease="in"), key(leave + 16, -dx * 70 - 20)],
            "scale": [key(first, 0.6, 0.6, ease="out"), key(arrive, 1.1, 1.1, ease="inout"),
                      key(38, 1, 1, ease="in"), key(leave + 16, 0.7, 0.7)]}
        track["slots"][name] = {"opacity": [key(0, 0, ease="step"), key(first, 1, ease="step"),
                                            key(leave + 16, 0)]}


def animation():
    bones = [{"name": "root"}]
    slots = []
    track = {"name": "end", "frames": FRAMES, "bones": {}, "slots": {}}
    curtain_side(bones, slots, track, "left")
    curtain_side(bones, slots, track, "right")
    bones.append({"name": "valance", "parent": "root", "x": CX, "y": 0})
    slots.append({"name": "valance", "bone": "valance", "image": "valance.png",
                  "pivot": [VALANCE_W / 2, 0]})
    track["bones"]["valance"] = {"position": [
        key(0, CX, -VALANCE_H - 20, ease="out"), key(12, CX, 0), key(44, CX, 0, ease="in"),
        key(58, CX, -VALANCE_H - 20)]}
    centre_pieces(bones, slots, track)
    return {"canvas": {"w": CANVAS_W, "h": CANVAS_H}, "origin": [CX, CY], "fps": 30,
            "bones": bones, "slots": slots, "tracks": [track]}


def main():
    look.animation_main(animation, PARTS)


if __name__ == "__main__":
    main()
