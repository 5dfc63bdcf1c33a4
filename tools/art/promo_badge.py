#!/usr/bin/env python3
"""Writes the cross-promotion badge: its parts as SVGs, and the skeletal
animation UI/promo/ipromo.json that moves them.

The badge (a 300 x 300 canvas with its origin in the middle) is a sunny
starburst behind a white disc; the promoted app's icon sits in the disc on
the bone "icon" (the game draws the service's icon there, over the built-in
one). Three tracks:
  0_action_0   arrival, 14 frames: the badge pops up from nothing with a
               little overshoot and a quarter turn of the burst;
  0_action_0_  idle, 60 frames, repeated: the burst turns slowly, the disc
               breathes, the icon rocks and two sparkles twinkle; its last
               frame is its first, so the loop is seamless;
  0_action_1   departure, 12 frames: a short swell, then it shrinks away
               with a turn; by the last frame nothing is left.

Parts (the asset build rasterises each; listed in assets/images.json):
  UI/promo/burst.png     the starburst, 280 x 280
  UI/promo/disc.png      the white disc with its rim, 190 x 190
  UI/promo/icon.png      the built-in icon: a rounded tile with a note, 120 x 120
  UI/promo/sparkle.png   a four-pointed sparkle, 56 x 56

Usage: promo_badge.py OUT.svg FRAMES   (the part by the output's name; FRAMES is 1)
       promo_badge.py --json OUT.json  (the animation)
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import look  # noqa: E402

LINE = 6
CANVAS = 300
C = CANVAS / 2

outlined = look.outliner(LINE)


def burst():
    points = []
    for i in range(32):
        r = 132 if i % 2 == 0 else 104
        a = math.pi * 2 * i / 32
        points.append(f"{140 + r * math.cos(a):.1f},{140 + r * math.sin(a):.1f}")
    star = f'<polygon points="{" ".join(points)}"/>'
    return outlined(star, "#FFD34D") + '\n<circle cx="140" cy="140" r="96" fill="#FFB347"/>'


def disc():
    return (outlined('<circle cx="95" cy="95" r="86"/>', "#FFFFFF") +
            '\n<path d="M40 70 A62 62 0 0 1 150 70" fill="none" stroke="#EAF6FF" '
            'stroke-width="10" stroke-linecap="round"/>')


def icon():
    tile = outlined('<rect x="8" y="8" width="104" height="104" rx="28"/>', "#8FD3FF")
    note = ('<g fill="#784829"><ellipse cx="50" cy="80" rx="15" ry="11" transform="rotate(-20 50 80)"/>'
            '<rect x="60" y="28" width="8" height="52" rx="3"/>'
            '<path d="M64 28 q22 6 24 26 q-10 -12 -24 -10 z"/></g>')
    shine = '<rect x="20" y="16" width="80" height="26" rx="13" fill="#FFFFFF" opacity="0.5"/>'
    return tile + "\n" + shine + "\n" + note


def sparkle():
    shape = '<path d="M28 4 Q32 24 52 28 Q32 32 28 52 Q24 32 4 28 Q24 24 28 4 Z"/>'
    return look.outliner(3)(shape, "#FFFFFF")


PARTS = {
    "burst": (280, 280, (140, 140), burst),
    "disc": (190, 190, (95, 95), disc),
    "icon": (120, 120, (60, 60), icon),
    "sparkle": (56, 56, (28, 28), sparkle),
}


def key(frame, *values, ease=None):
    k = [frame] + [round(v, 2) for v in values]
    return k + [ease] if ease else k


def animation():
    bones = [
        {"name": "root", "x": C, "y": C},
        {"name": "burst", "parent": "root"},
        {"name": "disc", "parent": "root"},
        {"name": "icon", "parent": "disc"},
        {"name": "sparkle_a", "parent": "root", "x": 92, "y": -96},
        {"name": "sparkle_b", "parent": "root", "x": -100, "y": 86},
    ]
    slots = [
        {"name": "burst", "bone": "burst", "image": "burst.png"},
        {"name": "disc", "bone": "disc", "image": "disc.png"},
        {"name": "icon", "bone": "icon", "image": "icon.png"},
        {"name": "sparkle_a", "bone": "sparkle_a", "image": "sparkle.png", "opacity": 0},
        {"name": "sparkle_b", "bone": "sparkle_b", "image": "sparkle.png", "opacity": 0},
    ]
    arrive = {"name": "0_action_0", "frames": 14, "bones": {
        "root": {"scale": [key(0, 0, 0, ease="out"), key(8, 1.15, 1.15, ease="inout"),
                           key(13, 1, 1)],
                 "rotation": [key(0, -40, ease="out"), key(10, 0)]},
        "burst": {"rotation": [key(0, -90, ease="out"), key(13, 0)]}}, "slots": {}}
    idle = {"name": "0_action_0_", "frames": 60, "bones": {
        "burst": {"rotation": [key(0, 0), key(59, 45)]},
        "disc": {"scale": [key(0, 1, 1, ease="inout"), key(15, 1.06, 1.06, ease="inout"),
                           key(30, 1, 1, ease="inout"), key(45, 1.06, 1.06, ease="inout"),
                           key(59, 1, 1)]},
        "icon": {"rotation": [key(0, 0, ease="inout"), key(15, 7, ease="inout"),
                              key(45, -7, ease="inout"), key(59, 0)]},
        "sparkle_a": {"scale": [key(0, 0.3, 0.3, ease="out"), key(10, 1.2, 1.2, ease="in"),
                                key(22, 0.3, 0.3)],
                      "rotation": [key(0, 0), key(22, 90)]},
        "sparkle_b": {"scale": [key(30, 0.3, 0.3, ease="out"), key(40, 1.2, 1.2, ease="in"),
                                key(52, 0.3, 0.3)],
                      "rotation": [key(30, 0), key(52, -90)]}},
        "slots": {
            "sparkle_a": {"opacity": [key(0, 0, ease="out"), key(8, 1, ease="in"), key(22, 0)]},
            "sparkle_b": {"opacity": [key(30, 0, ease="out"), key(38, 1, ease="in"),
                                      key(52, 0)]}}}
    leave = {"name": "0_action_1", "frames": 12, "bones": {
        "root": {"scale": [key(0, 1, 1, ease="out"), key(3, 1.12, 1.12, ease="in"),
                           key(11, 0, 0)],
                 "rotation": [key(3, 0, ease="in"), key(11, 60)]}}, "slots": {}}
    return {"canvas": {"w": CANVAS, "h": CANVAS}, "origin": [C, C], "fps": 30,
            "bones": bones, "slots": slots, "tracks": [arrive, idle, leave]}


def main():
    look.animation_main(animation, PARTS)


if __name__ == "__main__":
    main()
