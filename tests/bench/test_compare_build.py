#!/usr/bin/env python3
"""bench/compare's build step: it never removes a program from the build folder it is given, and counts as built
only the programs its own build left up to date."""

import os
import shutil
import subprocess
import sys
import tempfile
import types
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_compare():
    path = os.path.join(ROOT, "bench", "compare")
    module = types.ModuleType("compare")
    module.__file__ = path
    with open(path) as f:
        source = f.read().replace('if __name__ == "__main__":', "if False:")
    exec(compile(source, path, "exec"), module.__dict__)
    return module


def program(folder, name):
    os.makedirs(os.path.join(folder, "bin"), exist_ok=True)
    path = os.path.join(folder, "bin", name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n")
    os.chmod(path, 0o755)
    return path


class CompareBuild(unittest.TestCase):
    def setUp(self):
        self.compare = load_compare()
        self.work = tempfile.mkdtemp(prefix="orv-compare-")
        self.log = os.path.join(self.work, "build.log")

    def tearDown(self):
        shutil.rmtree(self.work)

    def project(self, name, lists, sources):
        folder = os.path.join(self.work, name)
        os.makedirs(folder)
        with open(os.path.join(folder, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.20)\nproject(p CXX)\n"
                    "set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)\n" + lists)
        for file, text in sources.items():
            with open(os.path.join(folder, file), "w") as f:
                f.write(text)
        return folder

    def test_a_build_folder_of_another_source_keeps_its_programs(self):
        other = self.project("other", "", {})
        build = os.path.join(self.work, "build")
        subprocess.run(["cmake", "-S", other, "-B", build, "-G", "Ninja"], check=True, stdout=subprocess.DEVNULL)
        kept = [program(build, name) for name in ("ORVControl", "ORVViewer", "stroke_bench")]
        built = self.compare.configure_and_build(ROOT, build, ["ORVControl", "ORVViewer", "stroke_bench"], 2,
                                                 self.log)
        self.assertEqual(built, set())
        for path in kept:
            self.assertTrue(os.access(path, os.X_OK), path)

    def test_only_programs_the_build_brought_up_to_date_count(self):
        source = self.project("source", "add_executable(good good.cpp)\nadd_executable(bad bad.cpp)\n",
                              {"good.cpp": "int main() { return 0; }\n", "bad.cpp": "int main() { return }\n"})
        build = os.path.join(self.work, "build")
        stale = program(build, "bad")
        built = self.compare.configure_and_build(source, build, ["good", "bad"], 2, self.log)
        self.assertEqual(built, {"good"})
        self.assertTrue(os.access(stale, os.X_OK), "a program the build did not make stays where it was")


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
