#!/bin/sh
# Builds everything and prints one benchmark's tables. The module's
# benchmarks run under Wine on each architecture that runs here, under a
# heading that names it; the codec's runs natively.
#   load     Init against TinyXML's own parse, time and memory
#   query    query rates per deciding stage
#   apply    ApplyDeltaToFile against xdelta3 -d on the same deltas
#   hostile  stack per nesting level, worst-case documents, the update check
#   analysis the analysis of the matcher's rules on large libraries
#   changes  appatlas-cli changes' loads and comparison of two large libraries
#   signer   the signer stage's heap over many distinct paths, cost of a repeated answer
#   soak     the real DLL under queries, cycles, updates, threads and killed updaters
#   vcdiff   our encoder and decoder against xdelta3
#   walk     appatlas-cli query --recurse over 10,000 executables
# Usage: bench/run.sh BENCHMARK [WORKDIR]   (default /tmp/appatlas-bench-BENCHMARK)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
. "$root/scripts/archs.sh"

bench=${1:-}
case "$bench" in
    load|query|apply|hostile|analysis|changes|signer|soak|vcdiff|walk) ;;
    *) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
       exit 2 ;;
esac
work=${2:-/tmp/appatlas-bench-$bench}
mkdir -p "$work"

echo "== Architectures"
appatlas_detect_archs
"$root/scripts/build.sh" $APPATLAS_RUN_ARCHS

wine_run="$root/scripts/wine/run.sh"
load() { "$wine_run" "$APPATLAS_BIN/appatlas-bench-load.exe"; }
# The signer rows use the signed fixture of the architecture's tests tree.
query() {
    "$wine_run" "$APPATLAS_BIN/appatlas-bench-query.exe" \
        "$(appatlas_windows_path "$build/$APPATLAS_ARCH/tests/tests/identify/fixtures/signed.exe")"
}
apply() {
    python3 "$here/update/bench.py" "$APPATLAS_BIN/appatlas-bench-apply.exe" "$build/native/bench/vcdiff/vcdiff-bench" \
        "$work" "$wine_run"
}
hostile() { "$wine_run" "$APPATLAS_BIN/appatlas-bench-hostile.exe"; }
analysis() { "$wine_run" "$APPATLAS_BIN/appatlas-bench-analysis.exe"; }
changes() { "$wine_run" "$APPATLAS_BIN/appatlas-bench-changes.exe"; }
soak() { "$wine_run" "$APPATLAS_BIN/appatlas-bench-soak.exe"; }
signer() {
    "$wine_run" "$APPATLAS_BIN/appatlas-bench-signer.exe" \
        "$(appatlas_windows_path "$build/$APPATLAS_ARCH/tests/tests/identify/fixtures/signed.exe")"
}
walk() { sh "$here/walk/bench.sh" "$work/$APPATLAS_ARCH" "$wine_run"; }

if [ "$bench" = vcdiff ]; then
    echo "== native ($(uname -m) Linux, host compiler)"
    exec python3 "$here/vcdiff/bench.py" "$build/native/bench/vcdiff/vcdiff-bench" "$work"
fi
appatlas_on_each_arch "$bench"
