#!/bin/sh
# Runs a 64-bit Windows program under Wine for CTest, in the project's own
# Wine prefix (OSTRELLE_WINEPREFIX, or one under the user's cache).
set -e
export WINEPREFIX="${OSTRELLE_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrelle/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
WINE64="${OSTRELLE_WINE64:-/usr/lib/wine/wine64}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$WINE64" wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
fi
# These programs show no windows. Without a display Wine would wait seconds
# for a desktop at every start; the null graphics driver needs none.
if [ ! -f "$WINEPREFIX/ostrelle-null-graphics" ]; then
  "$WINE64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  touch "$WINEPREFIX/ostrelle-null-graphics"
fi
exec "$WINE64" "$@"
