#!/bin/sh
# Regenerates the README's pictures (docs/images/) from the running program
# under Wine and Xvfb, with the default name lists.
set -e
cd "$(dirname "$0")/.."
sh scripts/install_dependencies.sh test
cmake --preset native >/dev/null
cmake --build --preset native --target default_lists >/dev/null
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Ostrelle >/dev/null
cmake --preset win64-tests >/dev/null
cmake --build --preset win64-tests --target ostrelle_ui_driver >/dev/null
python3 tools/take_screenshots.py --program build/win64/ui/Ostrelle.exe \
  --driver build/win64-tests/tests/ui/ostrelle_ui_driver.exe \
  --lists build/native/lists --out docs/images
