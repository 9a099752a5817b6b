#!/bin/sh
# Fuzzes the VCDIFF decoder with libFuzzer and AddressSanitizer.
# Usage: tests/vcdiff/fuzz/run.sh [seconds]   (default 60)
# Builds natively with clang in fuzz/vcdiff of the build tree (APPATLAS_BUILD_DIR,
# or build/),
# seeds the corpus with real deltas (ours and xdelta3's), then runs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/fuzz.sh"
out=${VCDIFF_FUZZ_DIR:-$build/fuzz/vcdiff}

mkdir -p "$out/corpus"
# The whole codec (the decoder and the encoder that seeds it) is portable.
sources=$(appatlas_fuzz_sources src/vcdiff)

clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -I"$root/src" \
    "$here/DecoderFuzzer.cpp" $sources -o "$out/decoder-fuzzer"
clang++ -std=c++17 -O1 -I"$root/src" "$here/SeedDeltas.cpp" $sources -o "$out/seed-deltas"
"$out/seed-deltas" "$out/corpus"
# Small deltas from xdelta3 too, when it is there.
if command -v xdelta3 >/dev/null 2>&1; then
    head -c 3000 /dev/urandom >"$out/a"
    { head -c 1000 "$out/a"; echo "changed"; tail -c 1500 "$out/a"; head -c 700 "$out/a"; } >"$out/b"
    xdelta3 -e -f -S none -A -n -s "$out/a" "$out/b" "$out/x.vcd"
    { printf '\000'; cat "$out/x.vcd"; } >"$out/corpus/xdelta3"
fi

appatlas_fuzz_run "$out" decoder-fuzzer 65536 "$seconds"
