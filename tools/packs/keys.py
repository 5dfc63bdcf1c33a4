#!/usr/bin/env python3
"""The Ed25519 key pair that signs the pack index.

A key file holds the 32-byte secret seed as 64 hex digits (libsodium's
crypto_sign_seed_keypair takes the same seed). `generate` writes a new one,
readable by its owner only, and leaves an existing file alone; `public`
prints the public key in hex, the value the game is built with.

Usage: keys.py generate KEYFILE | keys.py public KEYFILE
"""

import os
import secrets
import sys

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey


def load(path):
    """The signing key in `path`; exits with a message for a malformed file."""
    with open(path, encoding="ascii") as file:
        text = file.read().strip()
    try:
        seed = bytes.fromhex(text)
    except ValueError:
        seed = b""
    if len(seed) != 32:
        sys.exit(f"keys.py: {path}: expected 64 hex digits (an Ed25519 seed)")
    return Ed25519PrivateKey.from_private_bytes(seed)


def public_hex(key):
    return key.public_key().public_bytes(serialization.Encoding.Raw,
                                         serialization.PublicFormat.Raw).hex()


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("generate", "public"):
        sys.exit("usage: keys.py generate KEYFILE | keys.py public KEYFILE")
    command, path = sys.argv[1], sys.argv[2]
    if command == "generate":
        if os.path.exists(path):
            return
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(fd, "w", encoding="ascii") as file:
            file.write(secrets.token_bytes(32).hex() + "\n")
        return
    print(public_hex(load(path)))


if __name__ == "__main__":
    main()
