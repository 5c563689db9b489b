#!/usr/bin/env python3
"""Runs scripts/check-package-layering over small generated trees: each case is a tree, the exit
status it must give and the exact lines it must print."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-package-layering"

# Two packages, b built on a, and a test program of each.
BASE = {
    "platform/a/CMakeLists.txt": "qor_package(DEPS qor_platform_core)\n",
    "platform/a/A.h": "#pragma once\n",
    "platform/b/CMakeLists.txt": "# b is built on a\nqor_package(DEPS qor_platform_a\n    TEST_DEPS qor_platform_c)\n",
    "platform/b/B.h": '#pragma once\n#include "platform/a/A.h"\n',
    "platform/c/CMakeLists.txt": "qor_package()\n",
    "platform/c/C.h": "#pragma once\n",
    "tests/platform/b/BTest.cpp": '#include <gtest/gtest.h>\n#include "platform/b/B.h"\n'
                                  '#include "platform/c/C.h"\n#include "tests/support/Assertions.h"\n',
}

CASES = [
    ("a tree that keeps to its dependencies", {}, 0, []),
    ("an include of a package that depends on the includer",
     {"platform/a/A.cpp": '#include "platform/a/A.h"\n\n#include "platform/b/B.h"\n'}, 1,
     ['platform/a/A.cpp:3: "platform/b/B.h" is in qor_platform_b, which platform/a does not '
      'depend on (qor_platform_b depends on qor_platform_a: a cycle)']),
    ("an include of a package reached only by the tests",
     {"platform/b/B.cpp": '#include "platform/c/C.h"\n'}, 1,
     ['platform/b/B.cpp:1: "platform/c/C.h" is in qor_platform_c, which platform/b does not '
      'depend on']),
    ("an include inside a block comment",
     {"platform/a/A.cpp": '/*\n#include "platform/b/B.h"\n*/\n'}, 0, []),
    ("a library that includes test support",
     {"platform/a/A.cpp": '#include "tests/support/Assertions.h"\n'}, 1,
     ['platform/a/A.cpp:1: "tests/support/Assertions.h" is test support, for test programs only']),
    ("a library that includes GoogleTest",
     {"platform/a/A.cpp": "#include <gtest/gtest.h>\n"}, 1,
     ["platform/a/A.cpp:1: <gtest/gtest.h> is for test and benchmark programs only"]),
    ("JSON without its dependency",
     {"platform/a/A.cpp": "#include <nlohmann/json.hpp>\n"}, 1,
     ["platform/a/A.cpp:1: <nlohmann/json.hpp> needs nlohmann_json::nlohmann_json among the "
      "dependencies of platform/a"]),
    ("JSON with its dependency",
     {"platform/c/CMakeLists.txt": "qor_package(DEPS nlohmann_json::nlohmann_json)\n",
      "platform/c/C.cpp": "#include <nlohmann/json.hpp>\n"}, 0, []),
    ("a platform package that depends on a common one",
     {"common/x/CMakeLists.txt": "qor_package()\n",
      "platform/c/CMakeLists.txt": "qor_package(DEPS qor_common_x)\n"}, 1,
     ["platform/c/CMakeLists.txt:1: qor_platform_c depends on qor_common_x, a package of a "
      "higher layer"]),
    ("a file outside every package",
     {"common/Loose.h": "#pragma once\n"}, 1,
     ["common/Loose.h:1: belongs to no package (no CMakeLists.txt above it)"]),
]


class CheckPackageLayering(unittest.TestCase):
    def run_case(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, text in {**BASE, **files}.items():
                path = pathlib.Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            return subprocess.run([sys.executable, str(CHECKER), root], capture_output=True,
                                  text=True)

    def test_cases(self):
        for name, files, status, lines in CASES:
            with self.subTest(name):
                result = self.run_case(files)
                self.assertEqual(result.stdout.splitlines(), lines)
                self.assertEqual(result.returncode, status)


if __name__ == "__main__":
    unittest.main()
