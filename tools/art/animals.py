#!/usr/bin/env python3
"""Writes one animal button or one animal of the animals screen as an SVG
frame strip.

Buttons (UI/animals/button_<animal>.png), 100 x 100 a frame, 6 frames: a
round badge in the animal's colour showing its head, with a thick brown
outline; frame 0 at rest, then squeezed, squeezed most, springing back
bigger, settling, nearly at rest. The corners stay transparent: the game
hits the button where it is drawn (the alpha is the mask).

Animals (UI/animals/animal_<animal>.png), 112 x 154 a frame, 2 frames: the
whole animal, round and friendly, drawn 1.25 times the size of the
button's head so it is the first thing a child sees; frame 0 standing
(feet just above the bottom edge), frame 1 jumping (legs tucked, eyes shut
with joy, mouth open). Every part stays inside its frame, outline and all:
nothing is cut flat by the frame's edge. The animals stand 110 apart, so
at this size the widest (the cow's ears, the cat's tail) nearly meet
their neighbours' and no bigger fits: the frames, note and all, are 110
wide, so that touch boxes side by side meet but never overlap.
Each is drawn by what a small child knows it by: the dog's floppy ears,
the horse's mane and long face, the wolf's pointed ears, cheek ruffs and
bushy tail (sitting up, it tips its head back to howl when it jumps), the
duck's orange bill, the cow's spots, horns and pink muzzle, the goat's
beard and small horns, the parrot's hooked beak and red crest.

The animal is chosen by the output's name, as the asset build names it
(e.g. .../UI/animals/animal_goat.png.svg).

Usage: animals.py OUT.svg FRAMES   (FRAMES is 6 for buttons, 2 for animals)
"""

import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

LINE = 5  # outline width in pixels

# animal -> (body colour, light colour, badge colour)
ANIMALS = {
    "cat": ("#FF9A3C", "#FFE0C2", "#FFD9B0"),
    "dog": ("#C98B52", "#F3D9B8", "#FFE9A8"),
    "horse": ("#B8743F", "#E9C29A", "#CDEBFF"),
    "cow": ("#FFFFFF", "#FFC9D6", "#D7F5C8"),
    "duck": ("#FFD93D", "#FFF3B0", "#C9ECFF"),
    "goat": ("#EBDDC4", "#FFF8EC", "#FFD6E5"),
    "parrot": ("#3DBE5C", "#FFD23F", "#FFE1C2"),
    "wolf": ("#8C96A8", "#F1EBDD", "#D9E8FF"),
}
BIRDS = ("duck", "parrot")

BUTTON_W, BUTTON_FRAMES = 100, 6
BUTTON_SCALE = [1.0, 0.9, 0.82, 1.06, 0.97, 1.0]  # badge size, by frame
ANIMAL_W, ANIMAL_H, ANIMAL_FRAMES = 112, 154, 2
# The animal is drawn in units of a 104 x 120 box and scaled up by
# ANIMAL_SCALE about the point between its feet. Where the feet stand and
# the head's centre, from that box's top: the lowest hoof's outline ends a
# pixel and a half above the bottom, and the wolf's head sits lower so its
# ears, tipped back to howl, clear the top.
ANIMAL_SCALE = 1.25
UNIT_W, UNIT_H = 104, 120
GROUND = UNIT_H - 4
HEAD_Y = 48
HEAD_Y_OF = {"wolf": 54}
# The tails reach further right than the ears left: the drawing moves left
# by this much (in units) so the animal is centred in its frame.
SHIFT_X = -2
SHIFT_X_OF = {"horse": -3, "wolf": -3}  # the longest tails
# Where the jumping animal's note goes (units): in a corner its ears and
# horns leave free.
NOTE_AT = {"wolf": (13, 90), "cow": (14, 100), "goat": (14, 100), "horse": (12, 24)}


outlined = look.outliner(LINE, round_caps=True)


def line(d, width=3):
    return (f'<path d="{d}" fill="none" stroke="{BROWN}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def eyes(happy, dx=10, y=-4):
    if happy:
        return "".join(line(f"M{s * dx - 5},{y + 1} q5,-6 10,0", 3) for s in (-1, 1))
    return "".join(f'<ellipse cx="{s * dx}" cy="{y}" rx="4" ry="5" fill="{BROWN}"/>'
                   f'<circle cx="{s * dx + 1.3}" cy="{y - 1.8}" r="1.5" fill="#FFFFFF"/>'
                   for s in (-1, 1))


def cheeks(y=6, dx=17):
    return "".join(f'<ellipse cx="{s * dx}" cy="{y}" rx="4.5" ry="3" fill="#FF8FA3" '
                   f'opacity="0.7"/>' for s in (-1, 1))


def mouth(happy, y=11):
    if happy:
        return (f'<ellipse cx="0" cy="{y + 2}" rx="5" ry="6" fill="#C0394F" stroke="{BROWN}" '
                f'stroke-width="2.5"/>')
    return line(f"M-6,{y} q3,4 6,0 q3,4 6,0", 2.5)


MANE = "#6B3F1F"  # the horse's mane and tail
WOLF_BACK = "#6F7A8E"  # the darker fur along the wolf's back and ears


def wolf_head(howling):
    """The wolf's head, centred on (0, 0), about 64 units across: tall
    pointed ears, cheek ruffs sticking out, a pale mask and a long muzzle
    with a big nose. Howling, it tips back with its eyes shut and its mouth
    a round "oo"."""
    fur, light, _ = ANIMALS["wolf"]
    p = []
    for sx in (-1, 1):
        ear = f'<path d="M{sx * 6},-18 L{sx * 19},-43 L{sx * 26},-10 Z"/>'
        p.append(outlined(ear, WOLF_BACK))
        p.append(f'<path d="M{sx * 11},-18 L{sx * 19},-35 L{sx * 22},-14 Z" fill="#FFB3C7"/>')
    face = ('<ellipse cx="0" cy="-2" rx="24" ry="21"/>'
            '<path d="M-18,-4 L-33,12 L-14,14 Z"/><path d="M18,-4 L33,12 L14,14 Z"/>')
    p.append(outlined(face, fur))
    p.append(f'<path d="M0,-20 q-5,8 -6,14 q6,-4 12,0 q-1,-6 -6,-14 z" fill="{WOLF_BACK}"/>')
    mask = ('M0,-6 C-6,-8 -14,-4 -18,2 L-29,11 L-12,13 C-8,22 8,22 12,13 L29,11 L18,2 '
            'C14,-4 6,-8 0,-6 Z')
    p.append(f'<path d="{mask}" fill="{light}"/>')
    p.append(outlined('<ellipse cx="0" cy="9" rx="10" ry="13"/>', light, 3))
    p.append(f'<path d="M-6,2 q6,-4 12,0 q0,5 -6,7 q-6,-2 -6,-7 z" fill="{BROWN}"/>'
             f'<ellipse cx="-2" cy="2.5" rx="2" ry="1.2" fill="#FFFFFF" opacity="0.7"/>')
    if howling:
        p.append(f'<ellipse cx="0" cy="16" rx="4.5" ry="5.5" fill="#C0394F" stroke="{BROWN}" '
                 f'stroke-width="2.5"/>')
    else:
        p.append(line("M-5,14 q2.5,3.5 5,0 q2.5,3.5 5,0", 2.5))
    p.append(eyes(howling, 11, -8) + cheeks(6, 20))
    head = "\n".join(p)
    return f'<g transform="rotate(-16)">{head}</g>' if howling else head


def wolf_body(jumping):
    """The wolf sitting up to howl, facing left, with its bushy tail swept
    up behind it; feet at y = 0, centred on x = 0."""
    fur, light, _ = ANIMALS["wolf"]
    p = []
    tail = ('<path d="M16,-14 C34,-12 44,-26 40,-50 C38,-60 30,-64 26,-58 '
            'C30,-44 26,-32 14,-28 Z"/>')
    p.append(outlined(tail, WOLF_BACK))
    p.append(f'<path d="M40,-50 C38,-60 30,-64 26,-58 C28,-54 30,-50 30,-46 Z" fill="{light}"/>')
    lift = -8 if jumping else 0
    haunch = f'<ellipse cx="12" cy="{-17 + lift / 2}" rx="15" ry="14"/>'
    chest = '<ellipse cx="-2" cy="-34" rx="21" ry="27"/>'
    p.append(outlined(chest + haunch, fur))
    p.append(f'<path d="M-14,-56 q-12,20 -2,42 q9,3 10,-8 q-6,-18 4,-34 z" fill="{light}"/>')
    for dx in (-12, -2):
        leg = f'<rect x="{dx - 5}" y="-30" width="10" height="{27 + lift}" rx="5"/>'
        p.append(outlined(leg, fur, 3))
        p.append(outlined(f'<ellipse cx="{dx - 1}" cy="{-3 + lift}" rx="6.5" ry="3.5"/>', light, 2))
    p.append(outlined(f'<ellipse cx="14" cy="{-4 + lift}" rx="9" ry="4"/>', light, 2))
    return "\n".join(p)


def head(animal, happy):
    """The head, centred on (0, 0), about 60 units across."""
    fur, light, _ = ANIMALS[animal]
    p = []
    if animal == "cat":
        for s in (-1, 1):
            p.append(outlined(f'<path d="M{s * 26},-6 L{s * 24},-32 L{s * 6},-20 Z"/>', fur))
            p.append(f'<path d="M{s * 22},-12 L{s * 21},-26 L{s * 12},-20 Z" fill="#FFB3C7"/>')
        p.append(outlined('<ellipse cx="0" cy="0" rx="28" ry="24"/>', fur))
        p.append(f'<ellipse cx="0" cy="9" rx="15" ry="10" fill="{light}"/>')
        p.append(eyes(happy) + cheeks())
        p.append(f'<path d="M-4,4 h8 l-4,4 z" fill="#E8587A"/>')
        p.append(mouth(happy))
        for s in (-1, 1):
            for dy in (-2, 3):
                p.append(line(f"M{s * 12},{8 + dy / 2} l{s * 15},{dy}", 1.8))
    elif animal == "dog":
        p.append(outlined('<ellipse cx="0" cy="0" rx="26" ry="24"/>', fur))
        for s in (-1, 1):
            p.append(outlined(f'<ellipse cx="{s * 26}" cy="2" rx="8" ry="17" '
                              f'transform="rotate({s * 15} {s * 26} 2)"/>', "#8A5530", 3))
        p.append(outlined('<ellipse cx="0" cy="10" rx="15" ry="11"/>', light, 3))
        p.append(eyes(happy, 10, -6) + cheeks(4, 18))
        p.append(f'<ellipse cx="0" cy="5" rx="5.5" ry="4" fill="{BROWN}"/>')
        p.append(mouth(happy, 13))
    elif animal == "wolf":
        p.append(wolf_head(happy))
    elif animal == "horse":
        for s in (-1, 1):
            p.append(outlined(f'<path d="M{s * 16},-16 L{s * 15},-34 L{s * 5},-22 Z"/>', fur))
        # The mane runs down behind the head; the forelock falls in front.
        p.append(outlined('<path d="M8,-30 q18,2 18,22 q8,14 2,30 q-10,-8 -12,-20 z"/>', MANE, 3))
        p.append(outlined('<ellipse cx="0" cy="-4" rx="20" ry="22"/>', fur))
        p.append(outlined('<ellipse cx="0" cy="16" rx="17" ry="12"/>', light, 3))
        p.append(outlined('<path d="M-10,-22 q4,-12 12,-10 q10,0 10,8 q-6,-2 -8,4 q-4,-6 -8,2 '
                          'q-2,-4 -6,-4 z"/>', MANE, 3))
        p.append(eyes(happy, 9, -8))
        for s in (-1, 1):
            p.append(f'<ellipse cx="{s * 7}" cy="14" rx="2.5" ry="3.5" fill="{BROWN}"/>')
        p.append(mouth(happy, 21) if happy else line("M-6,22 q6,4 12,0", 2.5))
    elif animal == "cow":
        for s in (-1, 1):
            p.append(outlined(f'<path d="M{s * 14},-18 q{s * 8},-14 {s * 16},-12 '
                              f'q{s * -6},4 {s * -8},14 z"/>', "#FFF1C9", 3))
            p.append(outlined(f'<ellipse cx="{s * 28}" cy="-8" rx="10" ry="6" '
                              f'transform="rotate({s * 20} {s * 28} -8)"/>', fur, 3))
        p.append(outlined('<ellipse cx="0" cy="-2" rx="24" ry="23"/>', fur))
        p.append(f'<path d="M6,-22 q14,2 12,14 q-10,2 -12,-14 z" fill="#3A3A3A"/>')
        p.append(outlined('<ellipse cx="0" cy="14" rx="19" ry="12"/>', light, 3))
        p.append(eyes(happy, 10, -6))
        for s in (-1, 1):
            p.append(f'<ellipse cx="{s * 7}" cy="12" rx="3" ry="3.5" fill="{BROWN}"/>')
        p.append(mouth(happy, 19) if happy else line("M-5,20 q5,3 10,0", 2.5))
    elif animal == "goat":
        for s in (-1, 1):
            horn = f'<path d="M{s * 5},-18 q{s * 2},-16 {s * 14},-18 q{s * -6},6 {s * -4},18 z"/>'
            p.append(outlined(horn, "#A9825A", 3))
            p.append(outlined(f'<ellipse cx="{s * 26}" cy="-6" rx="10" ry="5" '
                              f'transform="rotate({s * 25} {s * 26} -6)"/>', fur, 3))
        p.append(outlined('<ellipse cx="0" cy="-2" rx="21" ry="22"/>', fur))
        p.append(f'<ellipse cx="0" cy="10" rx="12" ry="9" fill="{light}"/>')
        # The beard hangs in front of the chin, so it reads at a glance.
        p.append(outlined('<path d="M-7,17 q7,-3 14,0 q-2,12 -7,18 q-5,-6 -7,-18 z"/>', light, 3))
        p.append(eyes(happy, 9, -6) + cheeks(4, 15))
        p.append(f'<path d="M-3,6 h6 l-3,3 z" fill="#E8587A"/>')
        p.append(mouth(happy, 12) if happy else line("M-4,12 q4,3 8,0", 2.5))
    elif animal == "duck":
        p.append(outlined('<circle cx="0" cy="0" r="25"/>', fur))
        p.append(f'<path d="M-6,-25 q4,-10 10,-6 q-4,0 -4,6 z" fill="{fur}" stroke="{BROWN}" '
                 f'stroke-width="2.5"/>')
        p.append(eyes(happy, 10, -6) + cheeks(4, 17))
        if happy:
            p.append(outlined('<path d="M-12,6 q12,-6 24,0 q-12,4 -24,0 z"/>', "#FF9A2E", 3))
            p.append(outlined('<path d="M-11,10 q11,12 22,0 z"/>', "#FF7A1A", 3))
        else:
            p.append(outlined('<path d="M-13,7 q13,-8 26,0 q-13,10 -26,0 z"/>', "#FF9A2E", 3))
    elif animal == "parrot":
        p.append(outlined('<path d="M-6,-22 q6,-16 16,-12 q-8,2 -8,10 z"/>', "#FF5A5A", 3))
        p.append(outlined('<circle cx="0" cy="0" r="24"/>', fur))
        for s in (-1, 1):
            p.append(f'<circle cx="{s * 10}" cy="-5" r="8" fill="#FFFFFF"/>')
        p.append(eyes(happy, 10, -5))
        beak = '<path d="M-9,4 q9,-6 18,0 q0,12 -9,16 q-1,-8 -9,-16 z"/>'
        p.append(outlined(beak, "#FFB020", 3))
        if happy:
            p.append(f'<path d="M-6,8 q6,4 12,0" fill="none" stroke="#C0394F" stroke-width="3"/>')
    return "\n".join(p)


def note(x, y):
    """A small eighth note, as the cats sing them."""
    return (f'<g fill="{BROWN}"><ellipse cx="{x}" cy="{y}" rx="5" ry="4" '
            f'transform="rotate(-20 {x} {y})"/><rect x="{x + 3}" y="{y - 16}" width="3" '
            f'height="16"/><path d="M{x + 6},{y - 16} q7,3 6,11 q-2,-5 -6,-6 z"/></g>')


def body(animal, jumping):
    """The body under the head, feet at y = 0, centred on x = 0."""
    fur, light, _ = ANIMALS[animal]
    p = []
    if animal in BIRDS:
        for s in (-1, 1):
            foot = (f'<path d="M{s * 9},{-8 if jumping else -4} l{-6},4 h12 z"/>')
            p.append(outlined(foot, "#FF9A2E", 2))
        wing = "#2E9A48" if animal == "parrot" else "#FFC300"
        p.append(outlined('<ellipse cx="0" cy="-26" rx="24" ry="21"/>', fur))
        p.append(f'<ellipse cx="0" cy="-22" rx="13" ry="13" fill="{light}"/>')
        lift = -12 if jumping else 0
        for s in (-1, 1):
            p.append(outlined(f'<ellipse cx="{s * 21}" cy="{-28 + lift / 2}" rx="8" ry="14" '
                              f'transform="rotate({s * (-30 if jumping else 15)} {s * 21} -28)"/>',
                              wing, 3))
        if animal == "parrot":
            # The tail ends above the feet, so they show below it and the
            # frame's bottom edge cuts neither.
            p.append(outlined('<path d="M-5,-13 l-3,8 h16 l-3,-8 z"/>', "#4D96FF", 3))
        return "\n".join(p)
    if animal == "wolf":
        return wolf_body(jumping)
    legs = [(-16, 0), (-6, 0), (6, 0), (16, 0)]
    for dx, _ in legs:
        top = -22
        bottom = -12 if jumping else -3
        leg = f'<rect x="{dx - 5}" y="{top}" width="10" height="{bottom - top}" rx="5"/>'
        p.append(outlined(leg, fur, 3))
        hoof = "#6B3F1F" if animal in ("horse", "cow", "goat") else light
        p.append(outlined(f'<ellipse cx="{dx}" cy="{bottom}" rx="6" ry="3.5"/>', hoof, 2))
    tail = {"cat": "M24,-30 q18,-6 12,-26", "dog": "M24,-30 q14,-10 10,-22",
            "horse": "M24,-30 q14,6 10,22", "cow": "M24,-30 q12,4 10,18",
            "goat": "M24,-32 q8,-8 6,-12"}[animal]
    p.append(line(tail, 11))
    tail_fur = MANE if animal == "horse" else fur
    p.append(f'<path d="{tail}" fill="none" stroke="{tail_fur}" stroke-width="5" '
             f'stroke-linecap="round"/>')
    p.append(outlined('<ellipse cx="0" cy="-30" rx="28" ry="17"/>', fur))
    p.append(f'<ellipse cx="0" cy="-25" rx="16" ry="9" fill="{light}"/>')
    if animal == "cow":
        p.append('<ellipse cx="-12" cy="-36" rx="7" ry="5" fill="#3A3A3A"/>'
                 '<ellipse cx="14" cy="-30" rx="6" ry="4" fill="#3A3A3A"/>')
    return "\n".join(p)


def animal_frame(animal, index):
    jumping = index == 1
    cx = UNIT_W / 2 + SHIFT_X_OF.get(animal, SHIFT_X)
    head_y = HEAD_Y_OF.get(animal, HEAD_Y)
    parts = [f'<g transform="translate({cx} {GROUND})">{body(animal, jumping)}</g>',
             f'<g transform="translate({cx} {head_y})">{head(animal, jumping)}</g>']
    if jumping:
        # A smaller note in the frame's corner, clear of the ears (and, for
        # the wolf, whose head is tipped back, under its cheek ruff).
        nx, ny = NOTE_AT.get(animal, (14, 28))
        parts.append(f'<g transform="translate({nx} {ny}) scale(0.8) translate({-nx} {-ny})">'
                     f'{note(nx, ny)}</g>')
    # The frame's feet point: centred, 4 units above the bottom edge.
    fx, fy = index * ANIMAL_W + ANIMAL_W / 2, ANIMAL_H - 4 * ANIMAL_SCALE
    return (f'<g transform="translate({fx} {fy}) scale({ANIMAL_SCALE}) '
            f'translate({-UNIT_W / 2} {-GROUND})">' + "\n".join(parts) + '</g>')


def button_frame(animal, index):
    x0 = index * BUTTON_W
    c = BUTTON_W / 2
    s = BUTTON_SCALE[index] * 0.94
    _, _, badge = ANIMALS[animal]
    face = (f'<g transform="translate({c} {c + 3}) scale(0.9)">{head(animal, index in (2, 3))}'
            f'</g>')
    ring = outlined(f'<circle cx="{c}" cy="{c}" r="44"/>', badge)
    shine = (f'<path d="M{c - 28},{c - 20} q12,-16 32,-18" fill="none" stroke="#FFFFFF" '
             f'stroke-width="5" stroke-linecap="round" opacity="0.6"/>')
    return (f'<g transform="translate({x0 + c} {c}) scale({s}) translate({-c} {-c})">'
            f'{ring}\n{shine}\n{face}</g>')


def main():
    out, given = look.arguments()
    kind, _, animal = look.image_name(out).partition("_")
    if animal not in ANIMALS or kind not in ("button", "animal"):
        look.fail(f"no animals image named {os.path.basename(out)!r}")
    frames = BUTTON_FRAMES if kind == "button" else ANIMAL_FRAMES
    look.need_frames(f"a {kind} image", frames, given)
    if kind == "button":
        w, h = BUTTON_W, BUTTON_W
        strip = [button_frame(animal, i) for i in range(frames)]
    else:
        w, h = ANIMAL_W, ANIMAL_H
        strip = [animal_frame(animal, i) for i in range(frames)]
    look.write_strip(out, w, h, frames, strip)


if __name__ == "__main__":
    main()
