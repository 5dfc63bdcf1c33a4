#!/usr/bin/env python3
"""Writes one of the screen backgrounds as an SVG, 1440 x 800.

The background is stretched over whatever part of the widest layout the
window shows, so it is drawn for the full 1440 x 800 with the 1024 x 575
reference area (x 208-1232, y 112-688) in its middle: soft shapes that
survive being squeezed, nothing that must stay round, the busy bits near
the edges and calm behind the buttons.

Which background is chosen by the output's name, as the asset build names
it (e.g. .../background/main_menu_background.png.svg):
  main_menu_background    a sunny meadow with clouds and floating notes
  first_room_background   a small stage with curtains, for the piano
  second_room_background  a rooftop at dusk with a big moon, for the cats
  third_room_background   a farmyard with a barn and a fence, for the animals
  spr_parentalBack        a calm cream wall with faint notes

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
    # The corners hold the grown-up buttons: the sun shines between them.
    out = [sky("#8FD8FF", "#E6F8FF"), sun(1010, 125, 66)]
    out += [cloud(470, 110, 1.0), cloud(1310, 250, 0.9), cloud(760, 300, 0.55), cloud(120, 290, 0.6)]
    colours = ["#FF6FB5", "#FF9F1C", "#8F5CF7", "#3A86FF", "#2EC4B6"]
    for i, (x, y, a) in enumerate([(330, 300, -12), (1130, 330, 10), (640, 70, 8), (1360, 420, -8),
                                   (90, 440, 12)]):
        out.append(music_note(x, y, 0.9, colours[i], a))
    out.append(hill([(0, 610), (360, 540), (760, 600), (1120, 530), (1440, 580)], "#A8E06E"))
    out.append(hill([(0, 690), (300, 650), (700, 700), (1080, 640), (1440, 690)], "#7CCB52"))
    for x in range(60, W, 140):
        y = 730 + rng.randint(-25, 25)
        out.append(flower(x + rng.randint(-30, 30), y, colours[rng.randrange(len(colours))],
                          0.9 + rng.random() * 0.3))
    return out


def stage():
    out = [sky("#FFE3B8", "#FFD0E0", "wall")]
    # A soft spotlight on the middle, where the keys stand.
    out.append('<defs><radialGradient id="spot" cx="0.5" cy="0.55" r="0.5">'
               '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.7"/>'
               '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
               f'<ellipse cx="720" cy="420" rx="620" ry="380" fill="url(#spot)"/>')
    # Wooden floor with planks.
    planks = "".join(f'<path d="M{x},640 L{x + (x - 720) * 0.5:.0f},{H + 20}" stroke="#B9783F" '
                     f'stroke-width="5" fill="none"/>' for x in range(80, W, 160))
    out.append(outlined(f'<rect x="-40" y="640" width="{W + 80}" height="{H}"/>', "#E0A060"))
    out.append(planks)
    # Curtains on both sides and a valance with scallops across the top.
    for side in (0, 1):
        x0 = 0 if side == 0 else W
        sgn = 1 if side == 0 else -1
        d = (f"M{x0 - sgn * 40},-20 L{x0 + sgn * 230},-20 "
             f"C{x0 + sgn * 170},200 {x0 + sgn * 120},420 {x0 + sgn * 190},660 "
             f"L{x0 - sgn * 40},660 Z")
        out.append(outlined(f'<path d="{d}"/>', "#E84A5F"))
        for k in range(3):
            fx = x0 + sgn * (50 + k * 55)
            out.append(f'<path d="M{fx},20 C{fx + sgn * 10},260 {fx - sgn * 10},420 {fx + sgn * 20},640" '
                       f'fill="none" stroke="#C23A4E" stroke-width="7" stroke-linecap="round"/>')
        out.append(outlined(f'<ellipse cx="{x0 + sgn * 150}" cy="420" rx="26" ry="16"/>', "#FFC93C", 5))
    scallops = "".join(f'<circle cx="{x}" cy="70" r="52"/>' for x in range(0, W + 100, 96))
    out.append(outlined(f'<rect x="-40" y="-40" width="{W + 80}" height="110"/>{scallops}', "#C23A4E"))
    colours = ["#FF9F1C", "#3A86FF", "#7BC950", "#8F5CF7"]
    for i, (x, y, a) in enumerate([(320, 230, -10), (1120, 220, 12), (420, 540, 6), (1040, 560, -6)]):
        out.append(music_note(x, y, 0.8, colours[i], a))
    return out


def rooftop():
    rng = random.Random(5)
    out = [sky("#5B4B9A", "#FFB38A")]
    for _ in range(26):
        x, y = rng.randint(20, W - 20), rng.randint(20, 420)
        r = rng.choice([5, 6, 8])
        pts = " ".join(f"{x + (r if k % 2 == 0 else r * 0.45) * math.cos(-math.pi / 2 + k * math.pi / 5):.1f},"
                       f"{y + (r if k % 2 == 0 else r * 0.45) * math.sin(-math.pi / 2 + k * math.pi / 5):.1f}"
                       for k in range(10))
        out.append(f'<polygon points="{pts}" fill="#FFF3B0"/>')
    # A big smiling moon.
    out.append(outlined('<circle cx="1180" cy="170" r="95"/>', "#FFF1A8", 6))
    out.append(f'<circle cx="1150" cy="150" r="9" fill="{BROWN}"/><circle cx="1215" cy="150" r="9" fill="{BROWN}"/>'
               f'<path d="M1150,195 Q1182,222 1214,195" fill="none" stroke="{BROWN}" stroke-width="6" '
               f'stroke-linecap="round"/><circle cx="1120" cy="210" r="12" fill="#F2D35E"/>'
               f'<circle cx="1230" cy="110" r="8" fill="#F2D35E"/>')
    out += [cloud(330, 150, 0.7), cloud(780, 90, 0.55)]
    # Houses in the distance, with warm windows.
    x = -40
    while x < W:
        w, h = rng.randint(130, 190), rng.randint(150, 260)
        top = 560 - h
        house = (f'<rect x="{x}" y="{top}" width="{w}" height="{h + 100}" rx="10"/>'
                 f'<path d="M{x - 14},{top + 8} L{x + w / 2:.0f},{top - 60} L{x + w + 14},{top + 8} Z"/>')
        out.append(outlined(house, rng.choice(["#8E6FC4", "#7A63B8", "#9C7BD0"]), 6))
        for wy in range(top + 30, 520, 70):
            for wx in (x + 25, x + w - 55):
                out.append(outlined(f'<rect x="{wx}" y="{wy}" width="30" height="36" rx="8"/>', "#FFD86B", 3))
        x += w + rng.randint(10, 40)
    # The roof the cats sit on: warm tiles across the bottom.
    out.append(outlined(f'<path d="M-40,600 Q720,560 {W + 40},600 L{W + 40},{H + 40} L-40,{H + 40} Z"/>',
                        "#E8765A"))
    for row, y in enumerate(range(640, H + 40, 50)):
        for tx in range(-40 + (row % 2) * 40, W + 40, 80):
            out.append(f'<path d="M{tx},{y} q40,30 80,0" fill="none" stroke="#C75A42" stroke-width="6" '
                       f'stroke-linecap="round"/>')
    return out


def farm():
    out = [sky("#9EDCFF", "#E9F9FF"), sun(1300, 120, 60)]
    out += [cloud(300, 120, 0.9), cloud(760, 90, 0.7), cloud(1040, 230, 0.6)]
    out.append(hill([(0, 560), (420, 500), (900, 560), (1440, 510)], "#B6E37A"))
    # A red barn on the left edge, mostly outside the reference area.
    barn = ('<path d="M20,600 L20,380 L120,300 L220,380 L220,600 Z"/>')
    out.append(outlined(barn, "#E8574F"))
    out.append(outlined('<rect x="80" y="470" width="80" height="130" rx="6"/>', "#FFF1D6", 5))
    out.append(f'<path d="M80,470 L160,600 M160,470 L80,600" stroke="{BROWN}" stroke-width="6"/>')
    out.append(outlined('<circle cx="120" cy="390" r="28"/>', "#FFF1D6", 5))
    out.append(outlined('<path d="M0,320 L120,230 L240,320 L220,340 L120,262 L20,340 Z"/>', "#B8433C", 6))
    # A round tree on the right.
    out.append(outlined('<rect x="1320" y="420" width="40" height="180" rx="12"/>', "#B9783F", 6))
    out.append(outlined('<circle cx="1300" cy="400" r="70"/><circle cx="1380" cy="380" r="70"/>'
                        '<circle cx="1340" cy="320" r="70"/>', "#5DBB4A", 6))
    for ax, ay in [(1290, 380), (1370, 340), (1390, 410)]:
        out.append(outlined(f'<circle cx="{ax}" cy="{ay}" r="12"/>', "#FF5A5F", 3))
    # The field the animals stand on, and a fence along it.
    out.append(hill([(0, 640), (480, 610), (980, 650), (1440, 615)], "#7CCB52"))
    posts = "".join(f'<rect x="{x}" y="560" width="26" height="100" rx="10"/>' for x in range(250, 1300, 110))
    rails = '<rect x="240" y="580" width="1070" height="18" rx="9"/><rect x="240" y="620" width="1070" height="18" rx="9"/>'
    out.append(outlined(rails + posts, "#F4D7A1", 5))
    rng = random.Random(9)
    for x in range(40, W, 120):
        out.append(flower(x + rng.randint(-25, 25), 730 + rng.randint(-20, 20),
                          rng.choice(["#FFFFFF", "#FFD25E", "#FF6FB5"]), 0.8))
    return out


def parental():
    out = [sky("#FFF6E6", "#FFE9CC")]
    rng = random.Random(11)
    colours = ["#F6D7B0", "#F3CFE0", "#D8E6F6", "#DDEFC9"]
    for y in range(60, H, 150):
        for x in range(40 + (y // 150 % 2) * 90, W, 180):
            out.append(f'<g opacity="0.8">{music_note(x + rng.randint(-20, 20), y + rng.randint(-20, 20), 0.6, colours[rng.randrange(4)], rng.randint(-15, 15))}</g>')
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
