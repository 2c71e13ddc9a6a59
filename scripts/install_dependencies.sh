#!/bin/sh
# Installs the Debian packages the build and the tests need, and only those
# that are missing, so a second run costs nothing. Run by run.sh, test.sh
# and hardening.sh.
set -e

OSTRELLE_PACKAGES="cmake make g++ libgtest-dev googletest libbenchmark-dev \
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 xvfb xdotool \
  imagemagick time python3 python3-fake-factory \
  clang libclang-rt-14-dev valgrind fonts-wine fonts-comic-neue"

missing=""
for package in $OSTRELLE_PACKAGES; do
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
