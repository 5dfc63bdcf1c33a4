#!/usr/bin/env python3
"""Writes one of the screen backgrounds as an SVG, 1440 x 800.

The game draws a background at its own size, centred on the 1024 x 575
reference area, so a reference point (x, y) lies at background pixel
(x + 208, y + 112.5) at every window shape and round things stay round.
A window shows the reference area and at most the whole background around
it. The transport buttons stand at the right edge of whatever the window
shows, which in background pixels is anywhere from FREE_X to the right
edge: that strip, full height, holds only fills (sky, wall, ground,
gently graded) continuing from the left; every moon, sun, tree, cloud,
note or pattern lies left of it. The rows the child plays (keys, boards,
animals and their buttons) stand in front of calm fills too.

Which background is chosen by the output's name, as the asset build names
it (e.g. .../background/main_menu_background.png.svg):
  main_menu_background    a sunny meadow with clouds and floating notes
  first_room_background   a small stage with curtains, for the piano
  second_room_background  a rooftop at dusk with a big moon, for the cats
  third_room_background   a farmyard with a barn and a fence, for the animals
  spr_parentalBack        a calm cream wall with faint notes around the
                          language screen's tiles, none behind them

Usage: backgrounds.py OUT.svg FRAMES   (FRAMES is 1)
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

W, H = 1440, 800
FREE_X = 1090  # from here to the right edge: fills only, for the transport column
REF_X, REF_Y = 208, 112.5  # where the reference area's origin lies
LINE = 8  # outline width in pixels

outlined = look.outliner(LINE)


def sky(top, bottom, ident="sky"):
    return (f'<defs><linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient></defs><rect width="{W}" height="{H}" fill="url(#{ident})"/>')


def cloud(x, y, s):
    parts = "".join(
        f'<ellipse cx="{x + dx * s:.1f}" cy="{y + dy * s:.1f}" rx="{rx * s:.1f}" ry="{ry * s:.1f}"/>'
        for dx, dy, rx, ry in [(-62, 8, 48, 34), (-16, -18, 54, 46), (40, -4, 50, 40),
                               (78, 14, 38, 28), (8, 20, 92, 28)])
    return outlined(parts, "#FFFFFF", 6)


def hill(points, fill, base=H + 40):
    """A rolling hill through (x, y) points, closed under the bottom edge."""
    d = f"M{-40},{base} L{points[0][0]},{points[0][1]}"
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        mx = (x0 + x1) / 2
        d += f" C{mx:.0f},{y0} {mx:.0f},{y1} {x1},{y1}"
    d += f" L{W + 40},{base} Z"
    return outlined(f'<path d="{d}"/>', fill)


def flower(x, y, petal, s=1.0):
    petals = "".join(
        f'<circle cx="{x + 13 * s * math.cos(a):.1f}" cy="{y + 13 * s * math.sin(a):.1f}" '
        f'r="{10 * s:.1f}"/>' for a in [k * math.pi * 2 / 5 - math.pi / 2 for k in range(5)])
    stem = (f'<path d="M{x},{y + 12 * s:.1f} Q{x - 6 * s:.1f},{y + 34 * s:.1f} {x},{y + 52 * s:.1f}" '
            f'fill="none" stroke="{BROWN}" stroke-width="{5 * s:.1f}" stroke-linecap="round"/>')
    return (stem + outlined(petals, petal, 4) +
            outlined(f'<circle cx="{x}" cy="{y}" r="{8 * s:.1f}"/>', "#FFD25E", 3))


def music_note(x, y, s, fill, angle=0):
    shapes = ('<ellipse cx="0" cy="0" rx="17" ry="13" transform="rotate(-20)"/>'
              '<rect x="10" y="-62" width="8" height="62" rx="4"/>'
              '<path d="M12,-60 C30,-58 42,-44 38,-26 C32,-38 24,-42 14,-42 Z"/>')
    return (f'<g transform="translate({x} {y}) rotate({angle}) scale({s})">'
            + outlined(shapes, fill, 4) + "</g>")


def sun(x, y, r):
    rays = "".join(
        f'<rect x="{-9}" y="{-r - 46}" width="18" height="34" rx="9" '
        f'transform="rotate({k * 30})"/>' for k in range(12))
    face = (f'<ellipse cx="{-r * 0.32:.0f}" cy="{-r * 0.12:.0f}" rx="7" ry="10" fill="{BROWN}"/>'
            f'<ellipse cx="{r * 0.32:.0f}" cy="{-r * 0.12:.0f}" rx="7" ry="10" fill="{BROWN}"/>'
            f'<ellipse cx="{-r * 0.55:.0f}" cy="{r * 0.2:.0f}" rx="12" ry="7" fill="#FF8C6B" opacity="0.6"/>'
            f'<ellipse cx="{r * 0.55:.0f}" cy="{r * 0.2:.0f}" rx="12" ry="7" fill="#FF8C6B" opacity="0.6"/>'
            f'<path d="M{-r * 0.3:.0f},{r * 0.22:.0f} Q0,{r * 0.5:.0f} {r * 0.3:.0f},{r * 0.22:.0f}" '
            f'fill="none" stroke="{BROWN}" stroke-width="6" stroke-linecap="round"/>')
    return (f'<g transform="translate({x} {y})">' + outlined(rays, "#FFC93C", 5)
            + outlined(f'<circle r="{r}"/>', "#FFD95E", 6) + face + "</g>")


def main_menu():
    rng = random.Random(3)
    # The corners hold the grown-up buttons: the sun shines between them,
    # clear of the cats' tile at the widest view too.
    out = [sky("#8FD8FF", "#E6F8FF"), sun(985, 172, 54)]
    out += [cloud(470, 110, 1.0), cloud(760, 300, 0.55), cloud(120, 290, 0.6)]
    colours = ["#FF6FB5", "#FF9F1C", "#8F5CF7", "#3A86FF", "#2EC4B6"]
    for i, (x, y, a) in enumerate([(330, 300, -12), (1030, 360, 10), (640, 70, 8), (90, 440, 12)]):
        out.append(music_note(x, y, 0.9, colours[i], a))
    out.append(hill([(0, 610), (360, 540), (760, 600), (1120, 530), (1440, 580)], "#A8E06E"))
    out.append(hill([(0, 690), (300, 650), (700, 700), (1080, 640), (1440, 690)], "#7CCB52"))
    # Low enough to sit on the meadow under the parent corner's pills
    # (their bottom at background y 625), high enough that the bottom edge
    # of the widest view (y 687.5) cuts only their stems.
    for x in range(60, FREE_X - 100, 140):
        y = 655 + rng.randint(-8, 8)
        out.append(flower(x + rng.randint(-30, 30), y, colours[rng.randrange(len(colours))],
                          0.9 + rng.random() * 0.3))
    return out


# The toy piano's case around the keys: the keys stand edge to edge in front
# of it (their placement on the piano screen), the case's thick outline and
# rims around them all.
KEYS_LEFT, KEYS_TOP = 28 + REF_X, 280 + REF_Y  # the keys' outer corner
KEYS_W, KEYS_H = 8 * 104, 240
CASE_RIM, CASE_FRONT = 22, 26  # pixels of case showing above and below the keys


def piano_case():
    x, y = KEYS_LEFT - 14, KEYS_TOP - CASE_RIM
    w, h = KEYS_W + 28, KEYS_H + CASE_RIM + CASE_FRONT
    out = [f'<ellipse cx="{x + w / 2}" cy="{y + h + 22}" rx="{w / 2 + 10}" ry="16" fill="{BROWN}" '
           f'opacity="0.18"/>']
    for fx in (x + 40, x + w - 40):
        out.append(outlined(f'<rect x="{fx - 16}" y="{y + h - 10}" width="32" height="40" rx="10"/>',
                            "#3C8FCC", 6))
    out.append(outlined(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="30"/>', "#4DB0F0"))
    out.append(f'<rect x="{x + 18}" y="{y + 6}" width="{w - 36}" height="8" rx="4" fill="#FFFFFF" '
               f'opacity="0.45"/>')
    out.append(f'<rect x="{KEYS_LEFT}" y="{KEYS_TOP - 4}" width="{KEYS_W}" height="{KEYS_H + 4}" '
               f'fill="#2F6E9E"/>')
    # Coloured lights along the front rail, one under each key.
    colours = ["#FF5A5A", "#FF9A3C", "#FFD23F", "#6BCB77", "#3FC9C0", "#4D96FF", "#9B6BFF", "#FF6FB5"]
    for k, colour in enumerate(colours):
        out.append(outlined(f'<circle cx="{KEYS_LEFT + 52 + 104 * k}" cy="{KEYS_TOP + KEYS_H + 13}" '
                            f'r="6"/>', colour, 3))
    return out


def stage():
    out = [sky("#FFE3B8", "#FFD0E0", "wall")]
    # A soft spotlight on the middle, where the keys stand.
    out.append('<defs><radialGradient id="spot" cx="0.5" cy="0.55" r="0.5">'
               '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.7"/>'
               '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
               f'<ellipse cx="{KEYS_LEFT + KEYS_W / 2}" cy="420" rx="620" ry="380" fill="url(#spot)"/>')
    # Wooden floor, its planks only left of the transport column.
    planks = "".join(f'<path d="M{x},640 L{x + (x - 720) * 0.5:.0f},{H + 20}" stroke="#B9783F" '
                     f'stroke-width="5" fill="none"/>' for x in range(80, 980, 160))
    out.append(outlined(f'<rect x="-40" y="640" width="{W + 80}" height="{H}"/>', "#E0A060"))
    out.append(planks)
    # One curtain, on the left, and a valance across the top whose scallops
    # end before the transport column.
    d = "M-40,-20 L230,-20 C170,200 120,420 190,660 L-40,660 Z"
    out.append(outlined(f'<path d="{d}"/>', "#E84A5F"))
    for k in range(3):
        fx = 50 + k * 55
        out.append(f'<path d="M{fx},20 C{fx + 10},260 {fx - 10},420 {fx + 20},640" '
                   f'fill="none" stroke="#C23A4E" stroke-width="7" stroke-linecap="round"/>')
    out.append(outlined('<ellipse cx="150" cy="420" rx="26" ry="16"/>', "#FFC93C", 5))
    ends = FREE_X - 50  # the valance's rounded end
    scallops = "".join(f'<circle cx="{x}" cy="70" r="52"/>' for x in range(0, ends - 40, 96))
    band = f'<rect x="-80" y="-60" width="{ends + 80}" height="150" rx="40"/>'
    out.append(outlined(band + scallops, "#C23A4E"))
    colours = ["#FF9F1C", "#3A86FF", "#8F5CF7"]
    for i, (x, y, a) in enumerate([(330, 250, -10), (1010, 240, 12), (660, 190, 6)]):
        out.append(music_note(x, y, 0.7, colours[i], a))
    out += piano_case()
    return out


def rooftop():
    rng = random.Random(5)
    out = [sky("#5B4B9A", "#FFB38A")]
    for _ in range(22):
        x, y = rng.randint(20, FREE_X - 30), rng.randint(20, 300)
        r = rng.choice([5, 6, 8])
        pts = " ".join(f"{x + (r if k % 2 == 0 else r * 0.45) * math.cos(-math.pi / 2 + k * math.pi / 5):.1f},"
                       f"{y + (r if k % 2 == 0 else r * 0.45) * math.sin(-math.pi / 2 + k * math.pi / 5):.1f}"
                       for k in range(10))
        out.append(f'<polygon points="{pts}" fill="#FFF3B0"/>')
    # A big smiling moon.
    # Whole at every window shape (the view shows y 112.5 down at least),
    # above the houses' roofs.
    mx, my = 930, 212
    out.append(outlined(f'<circle cx="{mx}" cy="{my}" r="86"/>', "#FFF1A8", 6))
    out.append(f'<circle cx="{mx - 30}" cy="{my - 20}" r="9" fill="{BROWN}"/>'
               f'<circle cx="{mx + 35}" cy="{my - 20}" r="9" fill="{BROWN}"/>'
               f'<path d="M{mx - 30},{my + 25} Q{mx + 2},{my + 52} {mx + 34},{my + 25}" fill="none" '
               f'stroke="{BROWN}" stroke-width="6" stroke-linecap="round"/>'
               f'<circle cx="{mx - 60}" cy="{my + 40}" r="12" fill="#F2D35E"/>'
               f'<circle cx="{mx + 50}" cy="{my - 60}" r="8" fill="#F2D35E"/>')
    out += [cloud(330, 170, 0.7), cloud(640, 110, 0.55)]
    # Houses in the distance, ending before the transport column, with warm
    # windows above the cats' heads.
    x = -40
    while True:
        w, h = rng.randint(130, 190), rng.randint(150, 190)
        if x + w + 14 > FREE_X - 8:
            break
        top = 560 - h
        house = (f'<rect x="{x}" y="{top}" width="{w}" height="{h + 100}" rx="10"/>'
                 f'<path d="M{x - 14},{top + 8} L{x + w / 2:.0f},{top - 60} L{x + w + 14},{top + 8} Z"/>')
        out.append(outlined(house, rng.choice(["#8E6FC4", "#7A63B8", "#9C7BD0"]), 6))
        for wy in range(top + 24, 451, 60):
            for wx in (x + 25, x + w - 55):
                out.append(outlined(f'<rect x="{wx}" y="{wy}" width="30" height="36" rx="8"/>', "#FFD86B", 3))
        x += w + rng.randint(10, 40)
    # The roof the cats sit on: warm tiles across the bottom, below the
    # boards and left of the transport column.
    out.append(outlined(f'<path d="M-40,600 Q720,560 {W + 40},600 L{W + 40},{H + 40} L-40,{H + 40} Z"/>',
                        "#E8765A"))
    for row, y in enumerate(range(700, H + 40, 50)):
        for tx in range(-40 + (row % 2) * 40, FREE_X - 80, 80):
            out.append(f'<path d="M{tx},{y} q40,30 80,0" fill="none" stroke="#C75A42" stroke-width="6" '
                       f'stroke-linecap="round"/>')
    return out


def farm():
    out = [sky("#9EDCFF", "#E9F9FF"), sun(930, 230, 60)]
    out += [cloud(560, 170, 0.9), cloud(700, 320, 0.5), cloud(150, 130, 0.6)]
    out.append(hill([(0, 560), (420, 500), (900, 560), (1440, 510)], "#B6E37A"))
    # A round tree beside the barn, its crown above the animals' heads.
    out.append(outlined('<rect x="318" y="330" width="30" height="190" rx="10"/>', "#B9783F", 6))
    out.append(outlined('<circle cx="300" cy="300" r="52"/><circle cx="366" cy="290" r="52"/>'
                        '<circle cx="334" cy="240" r="52"/>', "#5DBB4A", 6))
    for ax, ay in [(296, 290), (360, 256), (378, 312)]:
        out.append(outlined(f'<circle cx="{ax}" cy="{ay}" r="10"/>', "#FF5A5F", 3))
    # A small red barn wholly left of the reference area: a whole barn where
    # a wide window shows it, nothing at all (not a red sliver) where it
    # does not.
    bx = 66  # its left wall; 120 wide, its roof (and outline) left of REF_X
    barn = f'<path d="M{bx},600 L{bx},430 L{bx + 60},370 L{bx + 120},430 L{bx + 120},600 Z"/>'
    out.append(outlined(barn, "#E8574F"))
    out.append(outlined(f'<rect x="{bx + 32}" y="505" width="56" height="95" rx="6"/>', "#FFF1D6", 5))
    out.append(f'<path d="M{bx + 32},505 L{bx + 88},600 M{bx + 88},505 L{bx + 32},600" '
               f'stroke="{BROWN}" stroke-width="6"/>')
    out.append(outlined(f'<circle cx="{bx + 60}" cy="455" r="20"/>', "#FFF1D6", 5))
    out.append(outlined(f'<path d="M{bx - 14},392 L{bx + 60},330 L{bx + 134},392 L{bx + 122},404 '
                        f'L{bx + 60},352 L{bx - 2},404 Z"/>', "#B8433C", 6))
    # The field the animals stand on, and a short fence by the barn, left of
    # the buttons.
    out.append(hill([(0, 640), (480, 610), (980, 650), (1440, 615)], "#7CCB52"))
    posts = "".join(f'<rect x="{x}" y="600" width="24" height="90" rx="10"/>' for x in range(-10, 200, 70))
    rails = '<rect x="-40" y="618" width="236" height="16" rx="8"/><rect x="-40" y="652" width="236" height="16" rx="8"/>'
    out.append(outlined(rails + posts, "#F4D7A1", 5))
    rng = random.Random(9)
    for x in range(40, FREE_X - 60, 120):
        out.append(flower(x + rng.randint(-25, 25), 730 + rng.randint(-20, 20),
                          rng.choice(["#FFFFFF", "#FFD25E", "#FF6FB5"]), 0.8))
    return out


# The language screen's tiles (flags, badges and names) cover this part of
# the reference area, in background pixels; its notes keep out of it.
TILES_LEFT, TILES_TOP = REF_X + 50, REF_Y + 100
TILES_RIGHT, TILES_BOTTOM = REF_X + 1010, REF_Y + 560


def parental():
    out = [sky("#FFF6E6", "#FFE9CC")]
    rng = random.Random(11)
    colours = ["#F6D7B0", "#F3CFE0", "#D8E6F6", "#DDEFC9"]
    for y in range(60, H, 150):
        for x in range(40 + (y // 150 % 2) * 90, FREE_X - 70, 180):
            nx, ny = x + rng.randint(-20, 20), y + rng.randint(-20, 20)
            colour, angle = colours[rng.randrange(4)], rng.randint(-15, 15)
            if TILES_LEFT - 30 < nx < TILES_RIGHT + 30 and TILES_TOP - 40 < ny < TILES_BOTTOM + 40:
                continue
            # Nor behind the back button, in the view's top-left corner at
            # any shape (a note's head is its origin: one just under the
            # button's edge would peek out below it).
            if nx < REF_X + 130 and ny < REF_Y + 150:
                continue
            out.append(f'<g opacity="0.8">{music_note(nx, ny, 0.6, colour, angle)}</g>')
    return out


KINDS = {
    "main_menu_background": main_menu,
    "first_room_background": stage,
    "second_room_background": rooftop,
    "third_room_background": farm,
    "spr_parentalBack": parental,
}


def main():
    out, given = look.arguments()
    name = look.image_name(out)
    if name not in KINDS:
        look.fail(f"no background named {name!r}")
    look.need_frames("a background", 1, given)
    look.write_strip(out, W, H, 1, KINDS[name]())


if __name__ == "__main__":
    main()
