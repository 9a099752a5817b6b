#!/bin/sh
# Configures and builds, out of the source tree in $APPATLAS_BUILD_DIR
# (default: build/ beside the sources):
# <build>/x86/product and <build>/x64/product (appatlas.dll, appatlas-cli.exe,
# benchmarks), <build>/native (image checks run on Linux), and
# <build>/ARCH/tests for each ARCH given (default: x86 and x64).
# Usage: build.sh [ARCH...]
# Installs nothing: the README's commands (scripts/test.sh, scripts/demo.sh)
# run scripts/install-deps.sh first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
test_archs=$(echo "${*:-x86 x64}" | tr ' ' ';')

cmake -S "$root" -B "$build" -DAPPATLAS_TREE=superbuild "-DAPPATLAS_TEST_ARCHS=$test_archs" >/dev/null
cmake --build "$build" -j "$(nproc)"
