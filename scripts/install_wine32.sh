#!/bin/sh
# Sets up 32-bit Wine in build/wine32/, run through qemu-i386-static: this
# machine's kernel cannot execute 32-bit x86 code itself. Debian's wine32:i386
# and the i386 libraries it loads are unpacked there rather than installed, so
# nothing on the host is upgraded or gains i386 packages (installing them
# would force the host's amd64 Wine and C library to their exact version).
# Adding the i386 architecture to dpkg, so that apt can fetch the packages, is
# the only change outside build/. Run by scripts/test.sh; the second run finds
# the folder complete and returns at once.
#
# build/wine32/bin/wine is the loader to run: `build/wine32/bin/wine prog.exe`.
#
#   install_wine32.sh          set up build/wine32 unless it is current
#   install_wine32.sh --check  only tell whether it is current: exit 0 if so,
#                              else exit 1 and say what changed; fetches and
#                              changes nothing
#
# OSTRELLE_WINE32_HOST_WINE and OSTRELLE_WINE32_PACKAGES stand in for what the
# two version probes below would find, so that a test can pretend either has
# changed.
set -e
cd "$(dirname "$0")/.."
wine32="$PWD/build/wine32"
root="$wine32/root"
check_only=false
case "$1" in
  "") ;;
  --check) check_only=true ;;
  *)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

# The unpacked 32-bit Wine talks to the host's 64-bit wineserver, and the two
# must come from the same Wine release.
host_wineserver=/usr/lib/wine/wineserver64
host_wine_version() {
  if [ -n "$OSTRELLE_WINE32_HOST_WINE" ]; then
    echo "$OSTRELLE_WINE32_HOST_WINE"
    return
  fi
  package="$(dpkg-query -S "$host_wineserver" 2>/dev/null | cut -d: -f1)"
  if [ -z "$package" ]; then
    echo "$host_wineserver is missing: install Wine (scripts/install_dependencies.sh test)" >&2
    exit 1
  fi
  dpkg-query -W -f '${Version}' "$package"
}

# Every i386 package wine32 needs, worked out against an empty package
# database so that whatever the host happens to have installed changes
# nothing. The X client libraries are ones Wine opens at run time, and
# libz-mingw-w64 carries the zlib1.dll that Wine's user32 loads. Slow (apt
# builds a package cache for the empty database), so only a set-up asks.
runtime_libraries="libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 \
  libxinerama1:i386 libxfixes3:i386 libxcomposite1:i386 libxxf86vm1:i386"
needed_packages() {
  apt-get install -s -q --no-install-recommends -o Dir::State::status=/dev/null \
      wine32:i386 $runtime_libraries libz-mingw-w64 |
    awk '$1 == "Inst" && ($2 ~ /:i386$/ || $2 == "libz-mingw-w64") { print $2 }'
}

# "package NAME VERSION" for each package named, VERSION being the one
# `apt-get download` fetches.
package_versions() {
  if [ -n "$OSTRELLE_WINE32_PACKAGES" ]; then
    echo "$OSTRELLE_WINE32_PACKAGES"
    return
  fi
  apt-cache policy "$@" |
    awk '/^[^ ]/ { sub(/:$/, ""); name = $0 } $1 == "Candidate:" { print "package", name, $2 }'
}

# The folder is current when its stamp holds what it was set up from: this
# script (so that an edited script sets it up again), the host's Wine and the
# version of each package unpacked. A new Wine on the host, or new packages
# once apt's lists are updated, set it up again. A package the new versions
# need and the old did not comes with a new version of one that needs it.
stamp="$wine32/complete"
stamp_now() {
  echo "script $(cksum <"$0")"
  echo "host-wine $1"
  echo "$2"
}
host_wine="$(host_wine_version)"
if [ -f "$stamp" ]; then
  unpacked="$(awk '$1 == "package" { print $2 }' "$stamp")"
  current="$(stamp_now "$host_wine" "$(package_versions $unpacked)")"
  if [ "$(cat "$stamp")" = "$current" ]; then
    if $check_only; then
      echo "32-bit Wine in build/wine32 is current"
    fi
    exit 0
  fi
  echo "== 32-bit Wine: build/wine32 was set up from something else; what changed:"
  echo "$current" | diff "$stamp" - | sed -n 's/^< /  was: /p; s/^> /  now: /p'
else
  echo "== 32-bit Wine: build/wine32 is not set up"
fi
if $check_only; then
  exit 1
fi

qemu="$(command -v qemu-i386-static || true)"
if [ -z "$qemu" ]; then
  echo "qemu-i386-static is missing: install qemu-user-static (scripts/install_dependencies.sh test)" >&2
  exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "== 32-bit Wine: adding the i386 architecture to dpkg (no i386 package is installed)"
  $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -q
elif ! apt-cache show wine32:i386 >/dev/null 2>&1; then
  $SUDO apt-get update -q
fi

packages="$(needed_packages)"
if [ -z "$packages" ]; then
  echo "apt found no packages for wine32:i386" >&2
  exit 1
fi
versions="$(package_versions $packages)"

echo "== 32-bit Wine: fetching $(echo "$packages" | wc -l) Debian packages into build/wine32/debs"
mkdir -p "$wine32/debs"
# Kept between runs: a folder set up again reuses what it fetched.
(cd "$wine32/debs" && apt-get download -q $packages 2>&1 | grep -v "unsandboxed as root" || true)
for package in $packages; do
  name="${package%:i386}"
  if ! ls "$wine32/debs/${name}_"*.deb >/dev/null 2>&1; then
    echo "apt-get download did not fetch $package" >&2
    exit 1
  fi
done

echo "== 32-bit Wine: unpacking into build/wine32/root"
rm -rf "$root" "$stamp"
mkdir -p "$root"
for package in $packages; do
  name="${package%:i386}"
  # The newest fetched version, should an older one be left in debs/.
  deb="$(ls "$wine32/debs/${name}_"*.deb | sort -V | tail -n 1)"
  dpkg-deb -x "$deb" "$root"
done

# The guest's loader reads /etc/ld.so.cache, which qemu's -L looks up in the
# folder first. Without one there, it would read the host's cache and take
# the host's i386 C library, of another version. The cache records the
# libraries by their host paths, which qemu opens as they are.
mkdir -p "$root/etc"
: >"$root/etc/ld.so.conf"
for conf in "$root"/etc/ld.so.conf.d/*.conf; do
  sed -n "s|^\(/.*\)|$root\1|p" "$conf" >>"$root/etc/ld.so.conf"
done
echo "$root/lib/i386-linux-gnu" >>"$root/etc/ld.so.conf"
echo "$root/usr/lib/i386-linux-gnu" >>"$root/etc/ld.so.conf"
ldconfig -X -f "$root/etc/ld.so.conf" -C "$root/etc/ld.so.cache"

# What libwine's install step does and unpacking skips: Wine's own zlib1.dll,
# marked as a builtin DLL at offset 64, beside the other Windows DLLs.
for pair in i386:i686 x86_64:x86_64; do
  dll_dir="$root/usr/lib/i386-linux-gnu/wine/${pair%:*}-windows"
  [ -d "$dll_dir" ] || continue
  cp "$root/usr/${pair#*:}-w64-mingw32/lib/zlib1.dll" "$dll_dir/zlib1.dll"
  printf 'Wine builtin DLL' | dd of="$dll_dir/zlib1.dll" bs=1 seek=64 conv=notrunc status=none
done

# Wine starts every process (wineboot, services, the program) by running the
# file named wine beside the running loader, so that file must start qemu.
# -R reserves the guest's address space in one piece: without it, qemu
# emulates Wine's reservation page by page and a start takes about 90 s.
# WINELOADERNOEXEC stops the loader re-running itself outside qemu.
loader_dir="$root/usr/lib/wine"
mv "$loader_dir/wine" "$loader_dir/wine-i386-loader"
cat >"$loader_dir/wine" <<EOF
#!/bin/sh
export WINELOADERNOEXEC=1
exec "$qemu" -R 0x90000000 -L "$root" -0 "$loader_dir/wine" "$loader_dir/wine-i386-loader" "\$@"
EOF
chmod +x "$loader_dir/wine"
mkdir -p "$wine32/bin"
ln -sf "$loader_dir/wine" "$wine32/bin/wine"

stamp_now "$host_wine" "$versions" >"$stamp"
echo "== 32-bit Wine: ready in build/wine32"
