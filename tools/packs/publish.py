#!/usr/bin/env python3
"""Publishes the sound packs: one archive per language, the index that lists
them, and the index's detached Ed25519 signature.

OUT_DIR gets sound/LANG.tar.gz for each LANG=DIR (the folder's files at the
archive's root, in name order, with fixed owners, modes and times, so a
rebuild writes the same bytes), index.json and index.json.sig (the 64-byte
signature of index.json's exact bytes). The index:

  {"format": 1, "version": N,
   "packs": [{"path": "sound/de", "file": "sound/de.tar.gz",
              "size": 123456, "sha256": "<64 hex digits>"}, ...]}

The version is inside the signed bytes: the game refuses an index older
than the newest it has accepted, so each publication must raise it.

Usage: publish.py --key KEYFILE --version N OUT_DIR LANG=DIR...
"""

import argparse
import gzip
import hashlib
import io
import json
import os
import re
import sys
import tarfile

sys.dont_write_bytecode = True  # the tools folder is the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import keys  # noqa: E402

INDEX_FORMAT = 1


def archive(folder):
    """The gzip-compressed tar of the regular files in `folder`."""
    tar_bytes = io.BytesIO()
    with tarfile.open(fileobj=tar_bytes, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            info = tarfile.TarInfo(name)
            info.size = os.path.getsize(path)
            info.mode = 0o644
            info.mtime = 0
            with open(path, "rb") as file:
                tar.addfile(info, file)
    return gzip.compress(tar_bytes.getvalue(), compresslevel=9, mtime=0)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--key", required=True)
    parser.add_argument("--version", required=True, type=int,
                        help="the index version, higher than every one published before")
    parser.add_argument("out_dir")
    parser.add_argument("packs", nargs="+", metavar="LANG=DIR")
    args = parser.parse_args()
    if args.version < 1:
        sys.exit(f"publish.py: --version must be a whole number from 1, got {args.version}")

    key = keys.load(args.key)
    entries = []
    for arg in sorted(args.packs):
        lang, sep, folder = arg.partition("=")
        if not sep or not re.fullmatch("[a-z]{2}", lang):
            sys.exit(f"publish.py: expected LANG=DIR with a two-letter LANG, got {arg!r}")
        data = archive(folder)
        file = f"sound/{lang}.tar.gz"
        write(os.path.join(args.out_dir, file), data)
        entries.append({"path": f"sound/{lang}", "file": file, "size": len(data),
                        "sha256": hashlib.sha256(data).hexdigest()})
    index = (json.dumps({"format": INDEX_FORMAT, "version": args.version, "packs": entries},
                        indent=1) + "\n").encode()
    write(os.path.join(args.out_dir, "index.json"), index)
    write(os.path.join(args.out_dir, "index.json.sig"), key.sign(index))


if __name__ == "__main__":
    main()
