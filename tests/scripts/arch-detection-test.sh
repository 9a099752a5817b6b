#!/bin/sh
# scripts/archs.sh decides which architectures run from what their loaders
# do when started. Stand-in loaders play each sort of machine: one that
# runs, one the kernel refuses (an ELF image for a machine this one is not,
# which fails with "Exec format error" as i386 code does where 32-bit
# emulation is off), and one that is missing.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '#!/bin/sh\necho wine-test\n' >"$work/runs"
# An ELF header for AArch64 (e_machine 0xB7): exec refuses it on x86 kernels.
printf '\177ELF\002\001\001\000\000\000\000\000\000\000\000\000\002\000\267\000\001\000\000\000' >"$work/refused"
head -c 100 /dev/zero >>"$work/refused"
chmod +x "$work/runs" "$work/refused"

failures=0
# check NAME X86_LOADER X64_LOADER APPATLAS_ARCHS EXPECTED_STATUS EXPECTED_ARCHS OUTPUT_PATTERN
check() {
    out=$(X86="$work/$2" X64="$work/$3" APPATLAS_ARCHS="$4" sh -c '
        . "$0/scripts/archs.sh"
        appatlas_loader_of() { case "$1" in x86) echo "$X86" ;; x64) echo "$X64" ;; esac; }
        [ -n "$APPATLAS_ARCHS" ] || unset APPATLAS_ARCHS
        appatlas_detect_archs || exit $?
        echo "run: [$APPATLAS_RUN_ARCHS]"' "$root" 2>&1)
    status=$?
    if [ "$status" != "$5" ]; then
        echo "FAIL $1: status $status, expected $5"; echo "$out"; failures=$((failures + 1)); return
    fi
    if [ "$5" = 0 ] && ! printf '%s\n' "$out" | grep -qxF "run: [$6]"; then
        echo "FAIL $1: expected run: [$6]"; echo "$out"; failures=$((failures + 1)); return
    fi
    if ! printf '%s\n' "$out" | grep -q "$7"; then
        echo "FAIL $1: no line matching '$7'"; echo "$out"; failures=$((failures + 1)); return
    fi
    echo "ok   $1"
}

check "both run"               runs    runs    ""        0 "x86 x64" "x64: runs under wine64"
check "no 32-bit emulation"    refused runs    ""        0 "x64"     "x86: not run: .*Exec format error"
check "wine32 not installed"   missing runs    ""        0 "x64"     "x86: not run: wine32 is not installed"
check "rehearsal of x64 only"  runs    runs    "x64"     0 "x64"     "x86: not run: APPATLAS_ARCHS=\"x64\" leaves it out"
check "named arch cannot run"  refused runs    "x86 x64" 1 ""        "APPATLAS_ARCHS names x86, which cannot run"
check "unknown arch named"     runs    runs    "arm64"   2 ""        "unknown architecture 'arm64'"
check "nothing runs"           refused missing ""        1 ""        "neither x86 nor x64 Windows programs run"
[ "$failures" = 0 ]
