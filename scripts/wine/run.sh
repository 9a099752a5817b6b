#!/bin/sh
# Runs a Windows program under the build tree's Wine prefix, with the loader
# of APPATLAS_ARCH.
. "$(dirname "$0")/env.sh"
exec "$APPATLAS_WINE_LOADER" "$@"
