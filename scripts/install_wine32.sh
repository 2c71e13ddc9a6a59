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
set -e
cd "$(dirname "$0")/.."
wine32="$PWD/build/wine32"
root="$wine32/root"
# The folder is complete when its stamp holds this script's checksum, so an
# edited script sets it up again.
stamp="$wine32/complete"
checksum="$(cksum <"$0")"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$checksum" ]; then
  exit 0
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

# Every i386 package wine32 needs, worked out against an empty package
# database so that whatever the host happens to have installed changes
# nothing. The X client libraries are ones Wine opens at run time, and
# libz-mingw-w64 carries the zlib1.dll that Wine's user32 loads.
runtime_libraries="libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 \
  libxinerama1:i386 libxfixes3:i386 libxcomposite1:i386 libxxf86vm1:i386"
packages="$(apt-get install -s -q --no-install-recommends -o Dir::State::status=/dev/null \
    wine32:i386 $runtime_libraries libz-mingw-w64 |
  awk '$1 == "Inst" && ($2 ~ /:i386$/ || $2 == "libz-mingw-w64") { print $2 }')"
if [ -z "$packages" ]; then
  echo "apt found no packages for wine32:i386" >&2
  exit 1
fi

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

echo "$checksum" >"$stamp"
echo "== 32-bit Wine: ready in build/wine32"
