#!/bin/sh
# Builds everything and prints the load benchmark table, under Wine, for
# each architecture that runs here.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
. "$root/scripts/archs.sh"
appatlas_detect_archs
"$root/scripts/build.sh" $APPATLAS_RUN_ARCHS
load() { "$root/cmake/wine-run.sh" "$APPATLAS_BIN/appatlas-bench-load.exe"; }
appatlas_on_each_arch load
