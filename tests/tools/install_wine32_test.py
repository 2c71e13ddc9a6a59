#!/usr/bin/env python3
"""scripts/install_wine32.sh sets build/wine32 up again when the host's Wine
or one of the Debian packages it unpacked has another version than when it
was set up, and leaves a current folder as it is.

The changed versions are pretended through the script's probe overrides, and
the script is asked with --check, which decides as a run does but fetches and
changes nothing: the test needs the folder set up, and downloads nothing.

Usage: install_wine32_test.py SOURCE_DIR
"""
import os
import subprocess
import sys
import unittest

SOURCE_DIR = sys.argv[1]
SCRIPT = os.path.join(SOURCE_DIR, "scripts", "install_wine32.sh")
WINE32 = os.path.join(SOURCE_DIR, "build", "wine32")
STAMP = os.path.join(WINE32, "complete")


def stamp_lines():
    with open(STAMP) as f:
        return f.read().splitlines()


class InstallWine32Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(STAMP):
            raise RuntimeError(f"no 32-bit Wine in {WINE32}: run scripts/install_wine32.sh")

    def setUp(self):
        self.stamp_before = stamp_lines()
        self.stamp_time_before = os.stat(STAMP).st_mtime_ns
        self.loader_time_before = os.stat(os.path.join(WINE32, "bin", "wine")).st_mtime_ns

    def tearDown(self):
        # Asking never touches the folder.
        self.assertEqual(stamp_lines(), self.stamp_before)
        self.assertEqual(os.stat(STAMP).st_mtime_ns, self.stamp_time_before)
        self.assertEqual(os.stat(os.path.join(WINE32, "bin", "wine")).st_mtime_ns,
                         self.loader_time_before)

    def check(self, **overrides):
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith("OSTRELLE_WINE32_")}
        environment.update(overrides)
        return subprocess.run(["sh", SCRIPT, "--check"], env=environment,
                              capture_output=True, text=True)

    def assert_set_up_again(self, result, was, now):
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        changes = [line.strip() for line in result.stdout.splitlines()
                   if line.startswith("  was: ") or line.startswith("  now: ")]
        self.assertEqual(changes, [f"was: {was}", f"now: {now}"], result.stdout)

    def test_a_folder_set_up_from_what_is_there_now_is_current(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("is current", result.stdout)

    def test_a_new_wine_on_the_host_sets_it_up_again(self):
        (host_wine,) = [line for line in self.stamp_before if line.startswith("host-wine ")]
        changed = host_wine.split(" ", 1)[1] + "+1"
        result = self.check(OSTRELLE_WINE32_HOST_WINE=changed)
        self.assert_set_up_again(result, was=host_wine, now=f"host-wine {changed}")

    def test_a_new_version_of_one_package_sets_it_up_again(self):
        packages = [line for line in self.stamp_before if line.startswith("package ")]
        self.assertIn("wine32:i386", [line.split()[1] for line in packages])
        for changed_name in ["wine32:i386", "libz-mingw-w64", packages[0].split()[1]]:
            with self.subTest(package=changed_name):
                changed = []
                for line in packages:
                    _, name, version = line.split()
                    if name == changed_name:
                        old, line = line, f"package {name} {version}+1"
                        new = line
                    changed.append(line)
                result = self.check(OSTRELLE_WINE32_PACKAGES="\n".join(changed))
                self.assert_set_up_again(result, was=old, now=new)

    def test_a_package_apt_no_longer_has_sets_it_up_again(self):
        packages = [line for line in self.stamp_before if line.startswith("package ")]
        result = self.check(OSTRELLE_WINE32_PACKAGES="\n".join(packages[:-1]))
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn(f"  was: {packages[-1]}\n", result.stdout)

    def test_an_unknown_option_is_refused(self):
        result = subprocess.run(["sh", SCRIPT, "--chek"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage:", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
