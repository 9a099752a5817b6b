#!/bin/sh
# Fuzzes the data file container and the document reader with libFuzzer and
# AddressSanitizer, natively, with the platform calls they make supplied by
# standin/. Seeded with the sample library.
# Usage: tests/library/fuzz/run.sh [seconds]   (default 60)
# Builds in fuzz/reader of the build tree (APPATLAS_BUILD_DIR, or build/).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/fuzz.sh"
out=${READER_FUZZ_DIR:-$build/fuzz/reader}

# TinyXML with Debian's patches, as the module builds it: the build tree's
# copy when there is one.
mkdir -p "$out/corpus" "$out/deps"
tinyxml=$(ls -d "$build"/_deps/tinyxml-*/ "$out"/deps/tinyxml-*/ 2>/dev/null | head -n 1 || true)
if [ -z "$tinyxml" ]; then
    "$root/scripts/install-deps.sh"
    (cd "$out/deps" && apt-get source -q tinyxml >/dev/null)
    tinyxml=$(ls -d "$out"/deps/tinyxml-*/ | head -n 1)
fi

flags="-std=c++17 -g -DTIXML_USE_STL -I$here/standin -I$root/src -I$tinyxml"
# The whole library folder, with the platform calls from standin/; the data
# file builder is the seed tool's alone.
sources="$(appatlas_fuzz_sources src/library LibraryFileBuilder.cpp)
    $root/src/environment/TextUtils.cpp $here/standin/StandIn.cpp
    $tinyxml/tinyxml.cpp $tinyxml/tinyxmlparser.cpp $tinyxml/tinyxmlerror.cpp $tinyxml/tinystr.cpp"

clang++ $flags -O1 -fsanitize=fuzzer,address,undefined -w "$here/ReaderFuzzer.cpp" $sources -o "$out/reader-fuzzer"
clang++ $flags -O1 "$here/SeedLibraries.cpp" "$root/src/library/LibraryFileBuilder.cpp" -o "$out/seed-libraries"
"$out/seed-libraries" "$root/samples/library.xml" "$out/corpus"

appatlas_fuzz_run "$out" reader-fuzzer 262144 "$seconds"
