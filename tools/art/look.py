"""The pieces every art script shares: the outline colour, the outlined
shape, the command line (OUT.svg FRAMES) and the SVG writer.

A script imports it from its own folder, so it still runs on its own:
  sys.dont_write_bytecode = True  # the tools folder is the source tree
  sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
  import look  # noqa: E402
"""

import json
import os
import sys

BROWN = "#784829"  # every outline and line of the art


def outliner(line, round_caps=False):
    """outlined(shape, fill, width=line, extra=""): a shape with one thick
    brown outline, `width` pixels wide: stroked at twice that, then filled
    on top, so the pieces of one shape share one outline around the whole.
    `extra` adds attributes to both layers (e.g. a transform); `round_caps`
    rounds the ends of open paths."""
    caps = ' stroke-linecap="round"' if round_caps else ""

    def outlined(shape, fill, width=line, extra=""):
        more = f" {extra}" if extra else ""
        return (f'<g stroke="{BROWN}" stroke-width="{2 * width}" stroke-linejoin="round"{caps} '
                f'fill="{BROWN}"{more}>{shape}</g>\n<g fill="{fill}"{more}>{shape}</g>')

    return outlined


def script():
    return os.path.basename(sys.argv[0])


def arguments():
    """(OUT.svg, FRAMES) from the command line; exits with the usage line
    when there are not two, or FRAMES is not a whole number."""
    if len(sys.argv) != 3:
        sys.exit(f"usage: {script()} OUT.svg FRAMES")
    out, frames = sys.argv[1], sys.argv[2]
    try:
        return out, int(frames)
    except ValueError:
        sys.exit(f"{script()}: FRAMES must be a whole number, not {frames!r}")


def image_name(out):
    """The image an output stands for, as the asset build names it:
    .../UI/cats/cat_5.png.svg -> cat_5."""
    return os.path.basename(out).split(".")[0]


def fail(message):
    sys.exit(f"{script()}: {message}")


def need_frames(what, frames, given):
    """Exits unless the asset build asks for as many frames as `what` has."""
    if given != frames:
        fail(f"{what} has {frames} frame{'' if frames == 1 else 's'}, not {given}")


def write_strip(out, frame_w, h, frames, parts):
    """An SVG of `frames` frames of frame_w x h pixels side by side, left to
    right, holding `parts` one a line."""
    w = frame_w * frames
    with open(out, "w", encoding="utf-8") as file:
        file.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                   f'viewBox="0 0 {w} {h}">\n' + "\n".join(parts) + "\n</svg>\n")


def animation_main(animation, parts):
    """The command line of a skeletal animation's script: `--json OUT.json`
    writes animation(); `OUT.svg 1` writes the one-frame part image that
    `parts` (name -> (w, h, pivot, draw)) names by the output's name."""
    if len(sys.argv) == 3 and sys.argv[1] == "--json":
        with open(sys.argv[2], "w", encoding="utf-8") as file:
            json.dump(animation(), file, separators=(",", ":"))
            file.write("\n")
        return
    if len(sys.argv) != 3:
        sys.exit(f"usage: {script()} OUT.svg FRAMES | {script()} --json OUT.json")
    out, given = arguments()
    name = image_name(out)
    if name not in parts:
        fail(f"no part named {os.path.basename(out)!r}")
    need_frames(name, 1, given)
    w, h, _pivot, draw = parts[name]
    write_strip(out, w, h, 1, [draw()])
