#!/usr/bin/env python3
"""The layer check on small trees: a clean one passes, and each kind of fault
is caught and named, a header kept out of a layer included there directly or
through another header among them."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import check_layers  # noqa: E402

LAYERS = ["platform", "text", "sim", "shell"]

CLEAN = {
    "platform/platform.h": "",
    "platform/sdl/sdl.h": '#include "platform/platform.h"\n',
    "text/format.h": '#include "platform/platform.h"\n#include <string>\n',
    "sim/world.h": '#include "text/format.h"\n#include "sim/bugs.h"\n',
    "sim/bugs.h": "",
    "text/view_state.h": "",
    "shell/shell.cpp": '#include "sim/world.h"\n#include "shell/shell.h"\n#include "text/view_state.h"\n',
    "shell/shell.h": "",
    "main.cpp": '#include "shell/shell.h"\n#include "platform/sdl/sdl.h"\n',
}


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


# The view state may be included above the simulation, never in it.
FORBIDDEN = [("sim", "text/view_state.h")]


class LayerCheck(unittest.TestCase):
    def faults_of(self, changes):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, **changes})
            return check_layers.check(root, LAYERS, FORBIDDEN)

    def test_clean_tree_passes(self):
        self.assertEqual(self.faults_of({}), [])

    def test_each_fault_is_caught(self):
        cases = [
            ("upward include", {"sim/bugs.h": '#include "shell/shell.h"\n'},
             "sim/bugs.h: upward include of shell/shell.h"),
            ("entry point included", {"shell/shell.h": '#include "main.cpp"\n'},
             "upward include of main.cpp"),
            ("backend chosen below the top", {"text/format.h": '#include "platform/sdl/sdl.h"\n'},
             "includes the backend header platform/sdl/sdl.h"),
            ("folders in a cycle", {"platform/platform.h": '#include "platform/sdl/sdl.h"\n'},
             "folders include each other in a cycle"),
            ("files in a cycle", {"sim/bugs.h": '#include "sim/world.h"\n'},
             "files include each other in a cycle: sim/world.h -> sim/bugs.h -> sim/world.h"),
            ("folder of no layer", {"extra/x.h": ""}, "extra/: a folder of no layer"),
            ("include relative to the file", {"sim/bugs.h": '#include "../shell/shell.h"\n'},
             "upward include of shell/shell.h"),
            ("forbidden header included", {"sim/bugs.h": '#include "text/view_state.h"\n'},
             "sim/bugs.h: includes text/view_state.h, which sim/ may not include"),
            ("forbidden header through another",
             {"text/format.h": '#include "text/view_state.h"\n'},
             "sim/world.h: includes text/view_state.h (through text/format.h), which sim/ may not"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                faults = self.faults_of(changes)
                self.assertTrue(any(expected in f for f in faults), faults)

    def test_main_reports_and_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, "sim/bugs.h": '#include "shell/shell.h"\n'})
            self.assertEqual(check_layers.main(["check_layers", root] + LAYERS), 1)
            self.assertEqual(check_layers.main(["check_layers", os.path.join(root, "none")] + LAYERS), 2)
            forbid = ["--forbid", "sim:text/view_state.h"]
            self.assertEqual(check_layers.main(["check_layers", root] + forbid + LAYERS), 1)
            write_tree(root, {"sim/bugs.h": ""})
            self.assertEqual(check_layers.main(["check_layers", root] + forbid + LAYERS), 0)
            self.assertEqual(check_layers.main(["check_layers", root, "--forbid", "sim"] + LAYERS), 2)
            self.assertEqual(
                check_layers.main(["check_layers", root, "--forbid", "sim:text/none.h"] + LAYERS), 2)


if __name__ == "__main__":
    unittest.main()
