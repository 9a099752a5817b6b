#!/bin/sh
# Builds everything and prints the query benchmark table, under Wine, for
# each architecture that runs here, with the signed fixture executable of
# that architecture's tests tree for the signer rows.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
. "$root/scripts/archs.sh"
appatlas_detect_archs
"$root/scripts/build.sh" $APPATLAS_RUN_ARCHS
query() {
    signed=$(printf 'Z:%s' "$build/$APPATLAS_ARCH/tests/tests/identify/fixtures/signed.exe" | tr / '\\')
    "$root/cmake/wine-run.sh" "$APPATLAS_BIN/appatlas-bench-query.exe" "$signed"
}
appatlas_on_each_arch query
