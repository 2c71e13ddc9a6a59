#!/bin/sh
# Installs the Debian packages the build and the tests need, and only those
# that are missing, so a second run costs nothing. Run by run.sh, test.sh
# and hardening.sh.
set -e

OSTRELLE_PACKAGES="cmake make g++ libgtest-dev googletest libbenchmark-dev \
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 xvfb xauth xdotool \
  x11-apps imagemagick time python3 python3-fake-factory \
  clang libclang-rt-14-dev valgrind"

missing=""
for package in $OSTRELLE_PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi
