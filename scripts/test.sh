#!/bin/sh
# The whole test suite: finds out which architectures' Windows programs run
# here, builds everything (installing what is missing), checks both
# products' images natively, then runs every test under Wine once per
# runnable architecture. APPATLAS_ARCHS="x64" (or "x86") limits the run to
# the architectures named. Extra arguments go to each ctest run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
. "$root/scripts/archs.sh"

appatlas_prepare
archs=$APPATLAS_RUN_ARCHS

"$root/scripts/build.sh" $archs

status=0
summary=
run_suite() {
    name=$1
    shift
    echo "== $name"
    if ctest --output-on-failure -j "$(nproc)" "$@"; then
        summary="$summary
  $name: passed"
    else
        summary="$summary
  $name: FAILED"
        status=1
    fi
}
run_suite "native checks: both images, the scripts" --test-dir "$build/native" "$@"
for arch in $archs; do
    run_suite "$arch suite under $(appatlas_package_of "$arch")" --test-dir "$build/$arch/tests" "$@"
done
for arch in x86 x64; do
    case " $archs " in
        *" $arch "*) ;;
        *) summary="$summary
  $arch suite: not run (see Architectures above)" ;;
    esac
done
echo "== Summary$summary"
exit $status
