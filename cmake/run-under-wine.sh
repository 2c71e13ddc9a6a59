#!/bin/sh
# Runs a 64-bit Windows program under Wine for CTest, in the project's own
# Wine prefix (OSTRELLE_WINEPREFIX, or one under the user's cache); see
# wine_session.py.
exec python3 "$(dirname "$0")/wine_session.py" 64 run -- "$@"
