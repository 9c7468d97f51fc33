#!/usr/bin/env python3
"""The library-table check (cmake/check-library-layers.py) on a small table:
each case a list of links, and the faults it must report (none for the
links the table allows)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "cmake"))
check = __import__("check-library-layers")

TABLE = """
| folder | library | what it is | may depend on |
|---|---|---|---|
| `low` | `low` | the bottom | `dl` |
| `mid` | `mid`, `mid_extra` | above it | `low`, `PNG::PNG`, `X11` |
| `top` | `top` | a program | `mid` |
"""


def links(*rows):
    return "".join("\t".join(row) + "\n" for row in rows)


LOW = ("low", "STATIC_LIBRARY", "low", "$<LINK_ONLY:dl>")
MID = ("mid", "STATIC_LIBRARY", "mid", "low::@(0x1234) PNG::PNG /usr/lib/x86_64-linux-gnu/libX11.so")

CASES = [
    ("the links the table names", links(LOW, MID, ("top", "EXECUTABLE", "top", "mid")), []),
    ("a test links what it likes", links(LOW, ("some_test", "EXECUTABLE", "tests/x", "low mid GTest::gtest")), []),
    ("a link against the table", links(LOW, MID, ("top", "EXECUTABLE", "top", "mid low")),
     ["top links low, which its row of the library table does not name"]),
    ("an outside library against the table", links(("low", "STATIC_LIBRARY", "low", "dl PNG::PNG")),
     ["low links PNG::PNG, which its row of the library table does not name"]),
    ("a library without a row", links(LOW, ("stray", "STATIC_LIBRARY", "stray", "low")),
     ["stray (stray) has no row in the library table"]),
    ("a cycle", links(("low", "STATIC_LIBRARY", "low", "mid"), MID),
     ["low links mid, which its row of the library table does not name",
      "the libraries link in a cycle: low -> mid -> low"]),
    ("a cycle of targets the table does not check",
     links(LOW, ("a_test", "STATIC_LIBRARY", "tests/a", "b_test"), ("b_test", "STATIC_LIBRARY", "tests/b", "a_test")),
     ["the libraries link in a cycle: a_test -> b_test -> a_test"]),
]


class CheckLibraryLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, link_list, expected in CASES:
            with self.subTest(name):
                self.assertEqual(check.faults(TABLE, link_list), expected)


if __name__ == "__main__":
    unittest.main()
