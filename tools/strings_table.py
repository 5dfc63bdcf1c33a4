#!/usr/bin/env python3
"""Builds the game's interface string table from the translators' PO files.

    strings_table.py --strings DIR --msgfmt MSGFMT --cpp OUT.cpp
                     [--chars OUT.txt] [--chars-of LANG=OUT.txt ...]

DIR holds tinytunes.pot (the keys, in table order), LINGUAS (the languages,
in table order) and one LANG.po per language, the key as msgid and the text
as msgstr. The build stops, naming the file and line, when `msgfmt --check`
finds fault with a PO file, when a PO file cannot be read, lacks a key, has a
key the template does not, repeats a key, leaves a text empty or fuzzy, or
holds a line break or another control character in a text, and when a
language of LINGUAS has no PO file or a PO file is not in LINGUAS.

Writes the table as C++ (game/lang/loc_data.h's shippedLocData), and the
characters the texts use, for cutting the fonts down: --chars every text's,
--chars-of one language's.
"""

import argparse
import pathlib
import re
import subprocess
import sys

FALLBACK = "en"


class Refused(Exception):
    """A fault in the string files: the message names the file and line."""


def unquote(token, where):
    """The text of one PO string token "...", escapes decoded."""
    if len(token) < 2 or token[0] != '"' or token[-1] != '"':
        raise Refused(f"{where}: expected a quoted string, found {token!r}")
    body = token[1:-1]
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in escapes:
                raise Refused(f"{where}: unknown escape in {token}")
            out.append(escapes[body[i + 1]])
            i += 2
            continue
        if c == '"':
            raise Refused(f"{where}: unescaped quote in {token}")
        out.append(c)
        i += 1
    return "".join(out)


class Entry:
    def __init__(self, line):
        self.line = line  # of its msgid
        self.msgid = None
        self.msgstr = None
        self.fuzzy = False


def parse_po(path):
    """The entries of a PO file, header included, in file order."""
    try:
        text = path.read_text(encoding="utf-8")
    except UnicodeDecodeError as e:
        raise Refused(f"{path}: not UTF-8 ({e})") from None
    except OSError as e:
        raise Refused(f"{path}: cannot be read ({e.strerror})") from None
    entries = []
    entry = None
    field = None  # "msgid" or "msgstr": where a continuation line goes
    fuzzy = False
    for number, raw in enumerate(text.split("\n"), start=1):
        where = f"{path}:{number}"
        line = raw.strip(" \t\r")
        if not line:
            field = None
            continue
        if line.startswith("#~"):  # obsolete entry
            continue
        if line.startswith("#"):
            if line.startswith("#,") and "fuzzy" in (flag.strip() for flag in line[2:].split(",")):
                fuzzy = True
            continue
        keyword, _, rest = line.partition(" ")
        if line.startswith('"'):
            if entry is None or field is None:
                raise Refused(f"{where}: a string outside an entry")
            setattr(entry, field, getattr(entry, field) + unquote(line, where))
        elif keyword == "msgid":
            if entry is not None and entry.msgstr is None:
                raise Refused(f"{where}: msgid without the msgstr of the entry before")
            entry = Entry(number)
            entry.fuzzy = fuzzy
            fuzzy = False
            entry.msgid = unquote(rest.strip(), where)
            entries.append(entry)
            field = "msgid"
        elif keyword == "msgstr":
            if entry is None or entry.msgstr is not None:
                raise Refused(f"{where}: msgstr without its msgid")
            entry.msgstr = unquote(rest.strip(), where)
            field = "msgstr"
        elif keyword in ("msgctxt", "msgid_plural") or keyword.startswith("msgstr["):
            raise Refused(f"{where}: {keyword} is not used by the game's table")
        else:
            raise Refused(f"{where}: not PO syntax: {raw.strip()[:40]!r}")
    if entry is not None and entry.msgstr is None:
        raise Refused(f"{path}:{entry.line}: msgid without msgstr")
    return entries


def header_field(entries, name):
    for e in entries:
        if e.msgid == "":
            for line in e.msgstr.split("\n"):
                key, _, value = line.partition(":")
                if key.strip() == name:
                    return value.strip()
    return None


def read_template(path):
    keys = []
    for e in parse_po(path):
        if e.msgid == "":
            continue
        if e.msgid in keys:
            raise Refused(f"{path}:{e.line}: key {e.msgid!r} is listed twice")
        if not re.fullmatch(r"[A-Za-z0-9_]+", e.msgid):
            raise Refused(f"{path}:{e.line}: key {e.msgid!r}: only letters, digits and _")
        keys.append(e.msgid)
    if not keys:
        raise Refused(f"{path}: no keys")
    return keys


def read_linguas(path):
    try:
        text = path.read_text(encoding="utf-8")
    except OSError as e:
        raise Refused(f"{path}: cannot be read ({e.strerror})") from None
    codes = []
    for number, line in enumerate(text.split("\n"), start=1):
        for code in line.split("#", 1)[0].split():
            if not re.fullmatch(r"[a-z]{2}", code):
                raise Refused(f"{path}:{number}: {code!r} is not a two-letter language code")
            if code in codes:
                raise Refused(f"{path}:{number}: {code} is listed twice")
            codes.append(code)
    if FALLBACK not in codes:
        raise Refused(f"{path}: {FALLBACK}, the fallback language, is missing")
    return codes


def check_with_msgfmt(msgfmt, path):
    """`msgfmt --check`: any complaint, warnings included, refuses the file."""
    result = subprocess.run([msgfmt, "--check", "--output-file=/dev/null", str(path)],
                            capture_output=True, text=True)
    complaint = (result.stderr + result.stdout).strip()
    if result.returncode != 0 or complaint:
        raise Refused(complaint or f"{path}: msgfmt --check failed")


def read_language(path, code, keys):
    """The language's texts in key order."""
    entries = parse_po(path)
    language = header_field(entries, "Language")
    if language is not None and language.split("_")[0] != code:
        raise Refused(f"{path}: its header says Language: {language}, its name says {code}")
    texts = {}
    for e in entries:
        if e.msgid == "":
            continue
        where = f"{path}:{e.line}"
        if e.msgid not in keys:
            raise Refused(f"{where}: unknown key {e.msgid!r} (not in tinytunes.pot)")
        if e.msgid in texts:
            raise Refused(f"{where}: key {e.msgid!r} appears twice")
        if e.fuzzy:
            raise Refused(f"{where}: {e.msgid!r} is marked fuzzy: check the text and remove the mark")
        if e.msgstr == "":
            raise Refused(f"{where}: {e.msgid!r} has no text")
        if "\n" in e.msgstr or "\r" in e.msgstr:
            raise Refused(f"{where}: the text of {e.msgid!r} holds a line break; texts are one line")
        bad = [c for c in e.msgstr if ord(c) < 0x20 or ord(c) == 0x7F]
        if bad:
            raise Refused(f"{where}: the text of {e.msgid!r} holds control character U+{ord(bad[0]):04X}")
        texts[e.msgid] = e.msgstr
    missing = [k for k in keys if k not in texts]
    if missing:
        raise Refused(f"{path}: no text for {len(missing)} key(s): {', '.join(missing)}")
    return [texts[k] for k in keys]


def cpp_string(text):
    out = ['"']
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        else:
            out.append(c)
    out.append('"')
    return "".join(out)


def write_cpp(path, keys, codes, table):
    lines = [
        "// Generated by tools/strings_table.py from assets/strings/: edit the PO files, not this.",
        '#include "game/lang/loc_data.h"',
        "",
        "namespace tt::game {",
        "",
        "namespace {",
        "",
        "constexpr std::string_view kKeys[] = {",
    ]
    lines += [f"    {cpp_string(k)}," for k in keys]
    lines += ["};", "", "constexpr std::string_view kLanguages[] = {"]
    lines += [f"    {cpp_string(c)}," for c in codes]
    lines += ["};", "", "// One row per language, each in key order.", "constexpr std::string_view kTexts[] = {"]
    for code, texts in zip(codes, table):
        lines.append(f"    // {code}")
        lines += [f"    {cpp_string(t)}," for t in texts]
    lines += [
        "};",
        "",
        f"constexpr LocData kData{{kKeys, kLanguages, kTexts, {cpp_string(FALLBACK)}}};",
        "",
        "}  // namespace",
        "",
        "const LocData& shippedLocData() {",
        "  return kData;",
        "}",
        "",
        "}  // namespace tt::game",
        "",
    ]
    write_if_changed(path, "\n".join(lines))


def write_chars(path, texts):
    chars = sorted(set("".join(texts)))
    write_if_changed(path, "".join(chars) + "\n")


def write_if_changed(path, content):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == content:
        return
    path.write_text(content, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--strings", required=True, type=pathlib.Path)
    parser.add_argument("--msgfmt", required=True)
    parser.add_argument("--cpp", required=True)
    parser.add_argument("--chars")
    parser.add_argument("--chars-of", action="append", default=[], metavar="LANG=FILE")
    args = parser.parse_args()
    try:
        keys = read_template(args.strings / "tinytunes.pot")
        codes = read_linguas(args.strings / "LINGUAS")
        for po in sorted(args.strings.glob("*.po")):
            if po.stem not in codes:
                raise Refused(f"{po}: {po.stem} is not listed in {args.strings / 'LINGUAS'}")
        table = []
        for code in codes:
            po = args.strings / f"{code}.po"
            if not po.exists():
                raise Refused(f"{po}: missing; LINGUAS lists {code}")
            check_with_msgfmt(args.msgfmt, po)
            table.append(read_language(po, code, keys))
        write_cpp(args.cpp, keys, codes, table)
        if args.chars:
            write_chars(args.chars, [t for texts in table for t in texts])
        for arg in args.chars_of:
            code, _, out = arg.partition("=")
            if code not in codes or not out:
                raise Refused(f"--chars-of {arg}: expected LANG=FILE with a language of LINGUAS")
            write_chars(out, table[codes.index(code)])
    except Refused as e:
        print(f"strings: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
