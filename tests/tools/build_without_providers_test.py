#!/usr/bin/env python3
"""The project configures without python3-fake-factory: the default build
then leaves the name lists out, and building them by name says what is
missing and how to get it.

Usage: build_without_providers_test.py CMAKE SOURCE_DIR
"""
import shutil
import subprocess
import sys
import tempfile
import unittest

CMAKE, SOURCE_DIR = sys.argv[1:3]
# Ninja can show the whole default build without running it; make cannot, as
# its steps need what the steps before them make.
NINJA = shutil.which("ninja")
INSTALL_HINT = "sudo apt-get install python3-fake-factory"


class BuildWithoutProvidersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.configure = subprocess.run(
            [CMAKE, "-S", SOURCE_DIR, "-B", cls.work.name, "-G", "Ninja" if NINJA else "Unix Makefiles",
             "-DOSTRELLE_NAME_PROVIDERS_DIR=/nonexistent/faker/providers/person",
             "-DOSTRELLE_BUILD_BENCHMARKS=OFF"],
            capture_output=True, text=True)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def build(self, *arguments):
        return subprocess.run([CMAKE, "--build", self.work.name, *arguments],
                              capture_output=True, text=True)

    def test_configures_and_says_what_is_left_out(self):
        self.assertEqual(self.configure.returncode, 0, self.configure.stderr)
        warning = " ".join(self.configure.stderr.split())  # as CMake wraps it
        self.assertIn(INSTALL_HINT, warning)
        self.assertIn("the tests that need the default lists skip", warning)

    @unittest.skipUnless(NINJA, "needs ninja to show the default build without running it")
    def test_the_default_build_does_not_make_the_lists(self):
        # A dry run names every command the default build would run,
        # the test programs' included.
        result = self.build("--", "-n")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("ostrelle_core_and_cli_tests", result.stdout)
        self.assertNotIn("python3-fake-factory", result.stdout)
        self.assertNotIn("make_default_lists", result.stdout)

    def test_building_the_lists_by_name_says_what_is_missing(self):
        result = self.build("--target", "default_lists")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("/nonexistent/faker/providers/person/en_US/__init__.py", result.stdout)
        self.assertIn(INSTALL_HINT, result.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
