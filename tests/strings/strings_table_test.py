#!/usr/bin/env python3
"""The string table's build step refuses faulty PO files, naming file and line.

    strings_table_test.py TOOL STRINGS_DIR MSGFMT

Each case copies the shipped strings, damages one file and runs the tool.
"""

import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL, STRINGS, MSGFMT = sys.argv[1:4]


def replace_once(path, old, new):
    text = path.read_text(encoding="utf-8")
    assert text.count(old) >= 1, (path, old)
    path.write_text(text.replace(old, new, 1), encoding="utf-8")


class StringsTableTest(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tt-strings-"))
        self.strings = self.dir / "strings"
        shutil.copytree(STRINGS, self.strings)
        self.cpp = self.dir / "loc_data.cpp"

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_tool(self):
        return subprocess.run([sys.executable, TOOL, "--strings", str(self.strings), "--msgfmt", MSGFMT,
                               "--cpp", str(self.cpp)], capture_output=True, text=True)

    def test_the_shipped_files_build(self):
        result = self.run_tool()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('"Вы уверены, что хотите выйти?"', self.cpp.read_text(encoding="utf-8"))

    def test_faults_are_refused_with_file_and_line(self):
        de = "de.po"
        cases = [
            # (what, file, old, new, expected message pattern)
            ("a missing key", de, 'msgid "exit"\nmsgstr "Möchten Sie das Spiel wirklich beenden?"\n', "",
             r"de\.po: no text for 1 key\(s\): exit"),
            ("an unknown key", de, 'msgid "ok"\n', 'msgid "okay"\n', r"de\.po:\d+: unknown key 'okay'"),
            ("a line break", de, 'msgstr "Spiel beenden"', 'msgstr "Spiel\\nbeenden"',
             r"de\.po:\d+: the text of 'exit_game' holds a line break"),
            ("a text left empty", de, 'msgstr "Spiel beenden"', 'msgstr ""', r"de\.po:\d+: 'exit_game' has no text"),
            ("a fuzzy text", de, 'msgid "exit_game"', '#, fuzzy\nmsgid "exit_game"', r"de\.po:\d+: 'exit_game' is marked fuzzy"),
            ("a key twice", de, 'msgid "no"\n', 'msgid "yes"\nmsgstr "Ja"\n\nmsgid "no"\n', r"de\.po:\d+: .*duplicate"),
            ("an unterminated string", de, 'msgstr "Nein"', 'msgstr "Nein', r"de\.po:\d+:"),
            ("a damaged header", de, '"Content-Type: text/plain; charset=UTF-8\\n"\n', "", r"de\.po"),
            ("a language whose header says another", de, "Language: de", "Language: fr", r"de\.po: .*Language: fr"),
            ("a language without a file", "LINGUAS", " zh", " zh ja", r"ja\.po: missing"),
        ]
        for what, name, old, new, pattern in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                replace_once(self.strings / name, old, new)
                result = self.run_tool()
                self.assertNotEqual(result.returncode, 0, what)
                self.assertRegex(result.stderr, pattern)
                self.assertFalse(self.cpp.exists(), "nothing written")

    def test_a_po_file_not_in_linguas_is_refused(self):
        shutil.copy(self.strings / "de.po", self.strings / "ja.po")
        result = self.run_tool()
        self.assertNotEqual(result.returncode, 0)
        self.assertRegex(result.stderr, r"ja\.po: ja is not listed in .*LINGUAS")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
