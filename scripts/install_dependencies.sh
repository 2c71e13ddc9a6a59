#!/bin/sh
# Installs the Debian packages a job needs, and only those that are missing,
# so a second run costs nothing.
#
#   install_dependencies.sh run    building and running the programs (scripts/run.sh)
#   install_dependencies.sh test   that, and the tools of the tests and of the
#                                  hardening checks (scripts/test.sh, hardening.sh)
set -e

# Compilers, CMake, MinGW, Wine, an X server for a run without a desktop,
# xdotool to find out whether there is a display, and the package the
# default name lists are made from.
run_packages="cmake make g++ g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 \
  xvfb xdotool python3 python3-fake-factory"
# GoogleTest (with its sources, built for the Windows tests), Google
# Benchmark, ImageMagick for the GUI tests' screenshots, GNU time for peak
# memory, clang with its sanitizer and fuzzing runtime, valgrind, qemu for
# the 32-bit Windows tests, the fonts the GUI tests' prefixes draw with,
# man to render the installed manual page, GNU parallel to run a run's
# parts as the README shows, and the services docs/guide.md loads names into
# and runs parts on: PostgreSQL, SQLite, pandas, Slurm with munge.
test_packages="libgtest-dev googletest libbenchmark-dev imagemagick time \
  clang libclang-rt-dev valgrind qemu-user-static fonts-wine fonts-comic-neue man-db parallel \
  postgresql sqlite3 python3-pandas slurm-wlm munge"

case "$1" in
  run) wanted="$run_packages" ;;
  test) wanted="$run_packages $test_packages" ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=""
for package in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
  elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "These packages are missing:$missing" >&2
    echo "Install them as root (apt-get install$missing), or install sudo, then run this again." >&2
    exit 1
  fi
  $SUDO apt-get update -q
  # Through env, since sudo drops the caller's environment.
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi
