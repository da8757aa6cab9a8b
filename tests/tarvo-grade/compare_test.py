#!/usr/bin/env python3
"""tarvo-grade's comparisons on their own: compare_test.py MODULES_DIR."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))
from tarvo_grade import outputs, pictures  # noqa: E402


class OutputComparison(unittest.TestCase):
    CASES = [
        # expected, actual, {mode: same}
        ("Sum: 5\n", "Sum: 5\n", {"spaces": True, "exact": True, "words": True}),
        ("Sum: 5\n", "Sum: 5  \n\n\n", {"spaces": True, "exact": False, "words": True}),
        ("Sum: 5\n", "Sum: 5", {"spaces": True, "exact": False, "words": True}),
        ("Sum: 5\n", "Sum:  5\n", {"spaces": False, "exact": False, "words": True}),
        ("Sum: 5\n", "sum: 5\n", {"spaces": False, "exact": False, "words": True}),
        ("a\n\nb\n", "a\nb\n", {"spaces": False, "exact": False, "words": True}),
        ("Sum: 5\n", "Sum: 6\n", {"spaces": False, "exact": False, "words": False}),
        ("", "\n \n", {"spaces": True, "exact": False, "words": True}),
        ("x\r\n", "x\n", {"spaces": True, "exact": False, "words": True}),
        ("Sum: 5\n", "", {"spaces": False, "exact": False, "words": False}),
    ]

    def test_modes(self):
        for expected, actual, verdicts in self.CASES:
            for mode, same in verdicts.items():
                with self.subTest(expected=expected, actual=actual, mode=mode):
                    self.assertEqual(outputs.same(expected, actual, mode), same)

    def test_diff_shows_an_ending_space_under_exact(self):
        diff = outputs.unified_diff("Sum: 5\n", "Sum: 5 \n", "exact")
        self.assertIn("-Sum: 5\n+Sum:·5·\n", diff)

    def test_long_diff_is_cut(self):
        diff = outputs.unified_diff("", "".join(f"{n}\n" for n in range(5000)), "spaces")
        self.assertLessEqual(len(diff.split("\n")), outputs.DIFF_LINES + 2)
        self.assertIn("more lines", diff)


class PictureComparison(unittest.TestCase):
    def picture(self, folder, name, width, height, changed=()):
        rows = [bytearray(b"\x20\x40\x60\xff" * width) for _ in range(height)]
        for x, y, shift in changed:
            rows[y][x * 4] = 0x20 + shift
        path = os.path.join(folder, name)
        pictures.write_png(path, width, height, [bytes(row) for row in rows])
        return path

    def test_tolerance(self):
        with tempfile.TemporaryDirectory() as folder:
            want = self.picture(folder, "want.png", 100, 100)
            cases = [  # changed pixels (x, y, channel shift), same
                ([], True),
                ([(x, 0, 16) for x in range(100)], True),  # every channel within the tolerance
                ([(0, 0, 17), (5, 5, 100), (9, 9, 200)], True),  # fewer than 0.1% of pixels
                ([(x, 0, 17) for x in range(11)], False),
            ]
            for changed, same in cases:
                with self.subTest(changed=changed[:3], count=len(changed)):
                    got = self.picture(folder, "got.png", 100, 100, changed)
                    difference = os.path.join(folder, "diff.png")
                    if os.path.exists(difference):
                        os.remove(difference)
                    self.assertEqual(pictures.compare(want, got, difference)[0], same)
                    self.assertEqual(os.path.exists(difference), not same)
            # The last case's difference: its changed row red, the rest not.
            _, _, rows = pictures.read_png(difference)
            self.assertEqual(rows[0][0:4], b"\xff\x00\x00\xff")
            self.assertNotEqual(rows[1][0:4], b"\xff\x00\x00\xff")

    def test_size_and_bad_files(self):
        with tempfile.TemporaryDirectory() as folder:
            want = self.picture(folder, "want.png", 10, 10)
            self.assertEqual(pictures.compare(want, self.picture(folder, "wide.png", 11, 10), "-"),
                             (False, "the window is 11x10, expected 10x10"))
            with open(want, "rb") as file:
                start = file.read(40)
            for name, data in (("text.png", b"not a picture"), ("cut.png", start)):
                with open(os.path.join(folder, name), "wb") as file:
                    file.write(data)
                with self.assertRaises(pictures.PictureError):
                    pictures.compare(want, os.path.join(folder, name), "-")


if __name__ == "__main__":
    unittest.main()
