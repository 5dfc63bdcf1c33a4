#!/usr/bin/env python3
"""Writes the start screen's splash animation as one SVG strip.

A smiling musical note drops in from afar, growing as it falls, and
bounces to its place, whole and inside its frame in every frame; a few
stars pop up around it, then the word "Tinytunes" pops in letter by
letter. The last frame is the resting
pose the start screen holds. Frames lie side by side, left to right.

Usage: splash.py OUT.svg FRAMES   (FRAMES comes from assets/images.json)
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from look import BROWN  # noqa: E402
import look  # noqa: E402

W, H = 512, 256
OUTLINE = 6  # pixels of brown around every shape

# Comfortaa Bold advances, thousandths of an em, for the logo's letters:
# the letters are placed one by one so each can pop in on its own.
ADVANCE = {"T": 661, "i": 302, "n": 682, "y": 539, "t": 401, "u": 682, "e": 621, "s": 543}
WORD = "Tinytunes"
LETTER_COLOURS = ["#FF5A5F", "#FF9F1C", "#FFC914", "#7BC950", "#2EC4B6",
                  "#3A86FF", "#8F5CF7", "#FF6FB5", "#FF8C42"]
FONT_SIZE = 56
WORD_X, WORD_BASELINE = 214, 160
CAP_HEIGHT = 0.781  # em

# x, y, radius, colour, first frame
STARS = [(36, 70, 17, "#FFC914", 6), (196, 40, 12, "#FF6FB5", 8), (28, 190, 11, "#3A86FF", 10),
         (482, 56, 14, "#7BC950", 19), (462, 204, 11, "#FF9F1C", 23)]

NOTE_X, NOTE_GROUND = 104, 210  # where the note's head rests


def clamp01(t):
    return max(0.0, min(1.0, t))


def bounce_out(t):
    """1 at the end, with three shrinking bounces on the way."""
    n, d = 7.5625, 2.75
    if t < 1 / d:
        return n * t * t
    if t < 2 / d:
        t -= 1.5 / d
        return n * t * t + 0.75
    if t < 2.5 / d:
        t -= 2.25 / d
        return n * t * t + 0.9375
    t -= 2.625 / d
    return n * t * t + 0.984375


def back_out(t):
    """0 to 1 with a little overshoot: a pop."""
    c = 2.2
    t -= 1
    return 1 + (c + 1) * t * t * t + c * t * t


def star_path(r):
    points = []
    for k in range(10):
        radius = r if k % 2 == 0 else r * 0.5
        a = -math.pi / 2 + k * math.pi / 5
        points.append(f"{radius * math.cos(a):.2f},{radius * math.sin(a):.2f}")
    return "M" + " L".join(points) + " Z"


# The note, drawn around (0, 0) = the bottom of its head. Silhouette first
# with a wide brown stroke, then the same shapes filled on top: one outline
# around the whole.
NOTE_SHAPES = """
    <ellipse cx="0" cy="-30" rx="38" ry="29" transform="rotate(-18 0 -30)"/>
    <rect x="22" y="-152" width="15" height="122" rx="7.5"/>
    <path d="M26,-148 C52,-146 88,-124 82,-80 C72,-100 54,-108 30,-108 Z"/>"""

NOTE = f"""
  <g id="note">
    <g fill="{BROWN}" stroke="{BROWN}" stroke-width="{2 * OUTLINE}" stroke-linejoin="round">{NOTE_SHAPES}
    </g>
    <g fill="#FF7A59">{NOTE_SHAPES}
    </g>
    <ellipse cx="-14" cy="-44" rx="13" ry="7" transform="rotate(-24 -14 -44)" fill="#FFFFFF" opacity="0.55"/>
    <ellipse cx="-24" cy="-19" rx="7" ry="4.5" fill="#FF4F8B" opacity="0.45"/>
    <ellipse cx="21" cy="-33" rx="7" ry="4.5" fill="#FF4F8B" opacity="0.45"/>
    <ellipse cx="-11" cy="-32" rx="4.5" ry="6" fill="{BROWN}"/>
    <ellipse cx="9" cy="-38" rx="4.5" ry="6" fill="{BROWN}"/>
    <circle cx="-9.5" cy="-34" r="1.6" fill="#FFFFFF"/>
    <circle cx="10.5" cy="-40" r="1.6" fill="#FFFFFF"/>
    <path d="M-13,-20 Q0,-9 14,-26" fill="none" stroke="{BROWN}" stroke-width="4.5" stroke-linecap="round"/>
  </g>"""


# The note's reach from (0, 0) at full size, its outline included: it must
# stay inside its frame in every frame, or the strip's frame box cuts it.
NOTE_TOP, NOTE_LEFT, NOTE_RIGHT = 158, 44, 94
MARGIN = 4  # pixels kept clear inside the frame's edge
DROP = 120  # pixels the note falls from, at the start of the drop
FAR = 0.6  # the note's size when it appears: it drops in from afar


def note_pose(f, frames):
    """(lift in pixels, x scale, y scale, degrees) of the note at frame f.
    The note appears small, high in the frame, and grows as it falls and
    bounces to its place; it is never higher than its frame allows."""
    fall = max(2, round(frames * 0.4))  # frames of the bouncing fall
    if f <= fall:
        t = f / fall
        size = FAR + (1 - FAR) * clamp01(t * 2.75)  # full size at the first landing
        room = NOTE_GROUND - MARGIN - NOTE_TOP * size
        return min((1 - bounce_out(t)) * DROP, room), size, size, 0.0
    # Landed: a squash, then a sway that settles to rest by the last frame.
    since = f - fall
    squash = math.sin(math.pi * since / 4) * 0.12 if since < 4 else 0.0
    rest = frames - 1 - fall
    sway = 5 * math.sin(2 * math.pi * since / max(rest, 1)) * (1 - since / max(rest, 1))
    return 0.0, 1 + squash * 0.7, 1 - squash, sway


def check_inside(frames):
    """Fails unless the note, turned and scaled, lies inside every frame."""
    for f in range(frames):
        lift, sx, sy, deg = note_pose(f, frames)
        a = math.radians(deg)
        corners = [(x * sx, y * sy) for x in (-NOTE_LEFT, NOTE_RIGHT) for y in (-NOTE_TOP, 7)]
        xs = [NOTE_X + x * math.cos(a) - y * math.sin(a) for x, y in corners]
        ys = [NOTE_GROUND - lift + x * math.sin(a) + y * math.cos(a) for x, y in corners]
        if min(xs) < 0 or max(xs) > W or min(ys) < 0 or max(ys) > H:
            look.fail(f"the note leaves its frame in frame {f}")


def note(f, frames):
    lift, sx, sy, deg = note_pose(f, frames)
    shadow = (1 - clamp01(lift / DROP) * 0.7) * sx
    return (f'<ellipse cx="{NOTE_X}" cy="{NOTE_GROUND + 3}" rx="{34 * shadow:.2f}" ry="{6 * shadow:.2f}" '
            f'fill="{BROWN}" opacity="{0.18 * shadow:.3f}"/>\n'
            f'<use href="#note" transform="translate({NOTE_X} {NOTE_GROUND - lift:.2f}) '
            f'rotate({deg:.2f}) scale({sx:.3f} {sy:.3f})"/>')


def scale_at(f, first, length):
    """Pop-in scale: 0 before `first`, overshooting to 1 over `length` frames."""
    if f < first:
        return 0.0
    return back_out(clamp01((f - first + 1) / length))


def stars(f, frames):
    out = []
    for i, (x, y, r, colour, first) in enumerate(STARS):
        first = round(first * frames / 30)
        s = scale_at(f, first, 4)
        if s <= 0:
            continue
        turn = 12 * math.sin((f - first) * 0.5 + i)
        out.append(f'<use href="#star{i}" transform="translate({x} {y}) rotate({turn:.2f}) '
                   f'scale({s:.3f})" fill="{colour}"/>')
    return "\n".join(out)


def word(f, frames):
    out = []
    x = float(WORD_X)
    first = frames * 0.4
    for i, ch in enumerate(WORD):
        advance = ADVANCE[ch] * FONT_SIZE / 1000
        s = scale_at(f, round(first + i * frames / 25), 4)
        if s > 0:
            cx, cy = x + advance / 2, WORD_BASELINE - CAP_HEIGHT * FONT_SIZE / 2
            out.append(f'<g transform="translate({cx:.2f} {cy:.2f}) scale({s:.3f}) '
                       f'translate({-cx:.2f} {-cy:.2f})">'
                       f'<text x="{x:.2f}" y="{WORD_BASELINE}" fill="{LETTER_COLOURS[i]}">{ch}</text></g>')
        x += advance
    if not out:
        return ""
    return (f'<g font-family="Comfortaa" font-weight="700" font-size="{FONT_SIZE}" stroke="{BROWN}" '
            f'stroke-width="{OUTLINE * 1.2}" stroke-linejoin="round" paint-order="stroke">\n'
            + "\n".join(out) + "\n</g>")


def main():
    out, frames = look.arguments()
    if frames < 1:
        look.fail("FRAMES must be at least 1")
    check_inside(frames)
    star_defs = "\n".join(
        f'  <path id="star{i}" d="{star_path(r)}" stroke="{BROWN}" stroke-width="{OUTLINE * 0.8}" '
        f'stroke-linejoin="round" paint-order="stroke"/>' for i, (_, _, r, _, _) in enumerate(STARS))
    parts = ["<defs>", f'  <clipPath id="frame"><rect width="{W}" height="{H}"/></clipPath>',
             NOTE, star_defs, "</defs>"]
    for f in range(frames):
        parts.append(f'<g transform="translate({W * f} 0)"><g clip-path="url(#frame)">')
        parts += [stars(f, frames), note(f, frames), word(f, frames)]
        parts.append("</g></g>")
    look.write_strip(out, W, H, frames, [p for p in parts if p])


if __name__ == "__main__":
    main()
