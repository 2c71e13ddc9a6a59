#!/bin/sh
# The main job: installs what is missing, builds, and starts Ostrelle.exe
# under Wine in a folder that holds the default name lists. Where there is
# no display it writes ten names with ostrelle-cli from the same lists
# instead, and says how to start the program on a desktop.
set -e
cd "$(dirname "$0")/.."
root="$PWD"

sh scripts/install_dependencies.sh run

echo "== building ostrelle-cli and the default name lists"
cmake --preset native-programs >/dev/null
cmake --build --preset native-programs --target ostrelle-cli default_lists >/dev/null
echo "== building Ostrelle.exe (64-bit, to run here under Wine)"
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Ostrelle >/dev/null

# The program reads its lists from the folder it starts in.
run_dir="$root/build/run"
mkdir -p "$run_dir"
cp build/native-programs/lists/LASTNAMES.TXT build/native-programs/lists/FIRSTNAMES.TXT "$run_dir/"

if [ -n "$DISPLAY" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "== starting Ostrelle in $run_dir (close its window to end)"
  cd "$run_dir"
  # A prefix of its own that draws on this display: the tests' prefix has
  # no graphics driver, and its windows would never show.
  exec python3 "$root/cmake/wine_session.py" 64 run --settings display \
    --prefix "${OSTRELLE_WINEPREFIX:-$root/build/wineprefix-run}" -- "$root/build/win64/ui/Ostrelle.exe"
fi

echo "No display here, so Ostrelle's window cannot open. Ten names from the same lists:"
echo
"$root/build/native-programs/cli/ostrelle-cli" --count 10 --lists "$run_dir"
echo
echo "To use the program itself, run scripts/run.sh on a desktop (where DISPLAY is set),"
echo "or on Windows unpack Ostrelle-<version>-win32.zip (cmake --build --preset win32"
echo "--target package) and double-click Ostrelle.exe."
