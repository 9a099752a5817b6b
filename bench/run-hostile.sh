#!/bin/sh
# Builds everything and prints what hostile documents and their guards cost
# (stack per nesting level, 5 MB worst cases, the update check), under Wine,
# for each architecture that runs here.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
. "$root/scripts/archs.sh"
appatlas_detect_archs
"$root/scripts/build.sh" $APPATLAS_RUN_ARCHS
hostile() { "$root/cmake/wine-run.sh" "$APPATLAS_BIN/appatlas-bench-hostile.exe"; }
appatlas_on_each_arch hostile
