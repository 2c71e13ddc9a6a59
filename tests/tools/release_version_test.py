#!/usr/bin/env python3
"""The release notes and the release agree: CHANGELOG.md's newest release is
the project's version (project(VERSION) in CMakeLists.txt), which
`ostrelle-cli --version` says and the ZIP is named for (that name is checked
with the ZIP, tests/packaging/check_release_zip.py). Every release is a
heading "## X.Y.Z - YYYY-MM-DD", newest first, with sections of the usual
kinds only.

Usage: release_version_test.py PROJECT_DIR OSTRELLE_CLI
"""
import os
import re
import subprocess
import sys
import unittest

if len(sys.argv) < 3:
    sys.exit(__doc__)
PROJECT = os.path.abspath(sys.argv.pop(1))
CLI = sys.argv.pop(1)

RELEASE = re.compile(r"^## (\d+)\.(\d+)\.(\d+) - (\d{4}-\d{2}-\d{2})$")
SECTIONS = ("Added", "Changed", "Fixed", "Seeds and bytes")


def releases(text):
    """[(version, date, [section titles])] in the order of the headings."""
    found = []
    for line in text.splitlines():
        if line.startswith("## "):
            match = RELEASE.match(line)
            found.append(((tuple(int(part) for part in match.groups()[:3]), match[4], [])
                          if match else (None, line, [])))
        elif line.startswith("### ") and found:
            found[-1][2].append(line[4:])
    return found


class ReleaseVersionTest(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(PROJECT, "CHANGELOG.md"), encoding="utf-8") as f:
            self.releases = releases(f.read())

    def test_the_newest_release_is_the_projects_version_and_the_programs(self):
        with open(os.path.join(PROJECT, "CMakeLists.txt"), encoding="utf-8") as f:
            project = re.search(r"project\(Ostrelle VERSION (\d+)\.(\d+)\.(\d+)", f.read())
        self.assertIsNotNone(project, "no project(Ostrelle VERSION ...) in CMakeLists.txt")
        newest = self.releases[0][0]
        self.assertEqual(newest, tuple(int(part) for part in project.groups()))
        said = subprocess.run([CLI, "--version"], capture_output=True, text=True, check=True)
        self.assertEqual(said.stdout, "ostrelle-cli %d.%d.%d\n" % newest)

    def test_every_release_has_a_version_a_date_and_usual_sections_newest_first(self):
        self.assertGreaterEqual(len(self.releases), 2)
        for version, date, sections in self.releases:
            self.assertIsNotNone(version, f"a release heading without version and date: {date}")
            self.assertTrue(sections, f"release {version} has no sections")
            self.assertEqual([s for s in sections if s not in SECTIONS], [], f"in {version}")
        versions = [version for version, _, _ in self.releases]
        dates = [date for _, date, _ in self.releases]
        self.assertEqual(versions, sorted(versions, reverse=True))
        self.assertEqual(len(set(versions)), len(versions))
        self.assertEqual(dates, sorted(dates, reverse=True))

    def test_reads_headings_and_their_sections(self):
        text = "# Changelog\n## 1.2.3 - 2027-01-03\n### Added\n- x\n### Fixed\n## Next\n"
        self.assertEqual(releases(text), [((1, 2, 3), "2027-01-03", ["Added", "Fixed"]),
                                          (None, "## Next", [])])


if __name__ == "__main__":
    unittest.main()
