#!/bin/sh
# Builds everything, then benchmarks ApplyDeltaToFile under Wine against
# xdelta3 -d on the host, on the same deltas, for each architecture that
# runs here; prints the tables.
# Usage: bench/update/run.sh [WORKDIR]   (default /tmp/apply-bench)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
work=${1:-/tmp/apply-bench}
. "$root/scripts/archs.sh"
appatlas_detect_archs
"$root/scripts/build.sh" $APPATLAS_RUN_ARCHS
apply() { python3 "$here/bench.py" "$APPATLAS_BIN/appatlas-bench-apply.exe" "$work" "$root/cmake/wine-run.sh"; }
appatlas_on_each_arch apply
