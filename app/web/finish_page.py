"""Finishes the linked game page in its folder, after every link:

  finish_page.py PAGE_DIR ICON.svg MANIFEST.in SERVICE_WORKER.in RSVG_CONVERT DENSE_DIR

- the pictures for denser screens (DENSE_DIR, the assets' x2/) become a
  package of their own, tinytunes-x2.data, fetched only by a page whose
  screen needs them: its index (4 bytes of length, little-endian, then a
  JSON list of [path, bytes]) and the files one after another;
- the page learns its files' sizes (the loading bar's whole) and that
  package's size and SHA-256, checked before it is used;
- the home-screen icons are drawn from the game's own art (the piano
  tile) at the sizes home screens and stores ask for, and as maskable
  icons (the tile in the safe zone, on the page's yellow);
- the web app manifest and the service worker are written, the worker
  with this build's version and file list, so a new build replaces the
  offline copy;
- every text-like file gets a .gz and a .br beside it, served in its place
  by a server that honours Accept-Encoding (scripts/run --web).

Outputs are written whole to a temporary name and renamed.
"""

import gzip
import hashlib
import json
import os
import subprocess
import sys

import brotli

PAGE = "tinytunes.html"
LOADED = ["tinytunes.js", "tinytunes.wasm", "tinytunes.data"]  # what the bar counts
DENSE = "tinytunes-x2.data"  # fetched only where the screen needs 2x
ICON_SIZES = [180, 192, 512]
MASKABLE_SIZES = [192, 512]
MANIFEST = "tinytunes.webmanifest"
WORKER = "tinytunes-sw.js"
COMPRESSED = [PAGE, *LOADED, DENSE, MANIFEST, WORKER]
PLACEHOLDER = '"__TINYTUNES_FILE_SIZES__"'
DENSE_PLACEHOLDER = '"__TINYTUNES_DENSE_PICTURES__"'


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def dense_package(folder):
    """The files under `folder` (sorted, so the same files give the same
    bytes) as one package: the index, then the files."""
    names = sorted(os.path.relpath(os.path.join(top, f), folder).replace(os.sep, "/")
                   for top, _, files in os.walk(folder) for f in files)
    bodies = [read(os.path.join(folder, name)) for name in names]
    index = json.dumps([[name, len(body)] for name, body in zip(names, bodies)],
                       separators=(",", ":")).encode()
    return len(index).to_bytes(4, "little") + index + b"".join(bodies)


def main():
    if len(sys.argv) != 7:
        sys.exit("usage: finish_page.py PAGE_DIR ICON.svg MANIFEST.in SERVICE_WORKER.in RSVG_CONVERT"
                 " DENSE_DIR")
    page_dir, icon_svg, manifest_in, worker_in, rsvg, dense_dir = sys.argv[1:]
    at = lambda name: os.path.join(page_dir, name)  # noqa: E731

    dense = None
    if os.path.isdir(dense_dir):
        package = dense_package(dense_dir)
        write(at(DENSE), package)
        dense = {"name": DENSE, "size": len(package), "sha256": hashlib.sha256(package).hexdigest()}
    elif os.path.exists(at(DENSE)):
        os.remove(at(DENSE))
    sizes = {name: os.path.getsize(at(name)) for name in LOADED}
    page = read(at(PAGE)).decode()
    if PLACEHOLDER in page:
        page = page.replace(PLACEHOLDER, json.dumps(sizes, sort_keys=True))
        page = page.replace(DENSE_PLACEHOLDER, json.dumps(dense, sort_keys=True))
        write(at(PAGE), page.encode())

    os.makedirs(at("icons"), exist_ok=True)
    icons = []
    for size in ICON_SIZES:
        name = f"icons/icon-{size}.png"
        subprocess.run([rsvg, "--format=png", f"--width={size}", f"--height={size}",
                        f"--output={at(name)}.tmp", icon_svg], check=True)
        os.replace(at(name) + ".tmp", at(name))
        icons.append(name)
    # Maskable: the tile within the middle 80 % (the safe zone a home
    # screen's mask keeps) on the page's yellow.
    tile = read(icon_svg).decode()
    inner = tile[tile.index(">", tile.index("<svg")) + 1:tile.rindex("</svg>")]
    maskable = ('<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">'
                '<rect width="240" height="240" fill="#fad959"/>'
                f'<g transform="translate(24 24) scale(0.8)">{inner}</g></svg>')
    write(at("icons/maskable.svg.tmp"), maskable.encode())
    for size in MASKABLE_SIZES:
        name = f"icons/maskable-{size}.png"
        subprocess.run([rsvg, "--format=png", f"--width={size}", f"--height={size}",
                        f"--output={at(name)}.tmp", at("icons/maskable.svg.tmp")], check=True)
        os.replace(at(name) + ".tmp", at(name))
        icons.append(name)
    os.remove(at("icons/maskable.svg.tmp"))
    write(at(MANIFEST), read(manifest_in))

    cached = [PAGE, *LOADED, MANIFEST, *icons]
    # Kept once a page has used it: a page that does not need it never
    # downloads it, offline copy or not.
    on_demand = [DENSE] if dense else []
    version = hashlib.sha256()
    for name in cached + on_demand:
        version.update(name.encode() + b"\0" + read(at(name)))
    worker = read(worker_in).decode()
    worker = worker.replace('"__TINYTUNES_VERSION__"', json.dumps(version.hexdigest()[:16]))
    worker = worker.replace('"__TINYTUNES_FILES__"', json.dumps(cached))
    worker = worker.replace('"__TINYTUNES_ON_DEMAND__"', json.dumps(on_demand))
    write(at(WORKER), worker.encode())

    for name in COMPRESSED:
        if not os.path.exists(at(name)):
            continue
        data = read(at(name))
        write(at(name) + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
        write(at(name) + ".br", brotli.compress(data, quality=11))


if __name__ == "__main__":
    main()
