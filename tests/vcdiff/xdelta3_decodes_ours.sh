#!/bin/sh
# xdelta3 decodes the deltas our encoder makes, to the byte: on the fixture
# pairs and on library update pairs.
# Usage: xdelta3_decodes_ours.sh FIXTURE_DIR XDELTA3 ENCODER PAIRS [RUNNER]
# PAIRS writes the library update pairs; RUNNER (for example the Wine
# wrapper) runs ENCODER and PAIRS when they are Windows programs.
set -eu
fixtures=$1 xdelta3=$2 encoder=$3 pairs=$4 runner=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/library"
# Small enough to be quick under Wine, big enough for every kind of edit.
$runner "$pairs" 2000 "$work/library"
status=0
for old in "$fixtures"/*.old "$work"/library/*.old; do
    pair=$(basename "$old" .old)
    new="${old%.old}.new"
    $runner "$encoder" "$old" "$new" "$work/$pair.vcd"
    if ! "$xdelta3" -d -f -s "$old" "$work/$pair.vcd" "$work/$pair.out"; then
        echo "FAIL $pair: xdelta3 refused our delta"
        status=1
    elif ! cmp -s "$new" "$work/$pair.out"; then
        echo "FAIL $pair: xdelta3 decoded something else"
        status=1
    else
        theirs=""
        [ -f "${old%.old}.xd3" ] && theirs=", xdelta3 $(wc -c <"${old%.old}.xd3") bytes"
        echo "ok   $pair: ours $(wc -c <"$work/$pair.vcd") bytes$theirs"
    fi
done
exit $status
