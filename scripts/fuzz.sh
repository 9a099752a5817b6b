# Sourced by the fuzz run scripts (tests/*/fuzz/run.sh), which set here to
# their own folder first: sets root (the tree), build (the build tree,
# APPATLAS_BUILD_DIR or build/ in the tree) and seconds (the run script's
# first argument, default 60) and makes sure the native clang with
# libFuzzer is there; appatlas_fuzz_run is the one way every fuzzer is run.

# Installs the distribution's clang and the fuzzer runtime that goes with it
# when either is missing, as scripts/install-deps.sh installs the rest: root
# or sudo, the package lists refreshed first.
appatlas_fuzz_toolchain() {
    if command -v clang++ >/dev/null 2>&1 &&
        ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
        return 0
    fi
    _af_sudo=
    if [ "$(id -u)" != 0 ]; then _af_sudo=sudo; fi
    $_af_sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $_af_sudo apt-get install -y -q --no-install-recommends clang libclang-rt-dev
}

root=$(cd "$here/../../.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
seconds=${1:-60}
appatlas_fuzz_toolchain

# appatlas_fuzz_sources DIR [NAME...]: the .cpp files in the tree's DIR but
# the NAMEs, one a line. Taken by glob so that the list follows the folder.
appatlas_fuzz_sources() {
    dir=$1
    shift
    for file in "$root/$dir"/*.cpp; do
        case " $* " in
            *" ${file##*/} "*) ;;
            *) echo "$file" ;;
        esac
    done
}

# appatlas_fuzz_run DIR FUZZER MAX_LEN SECONDS: runs DIR/FUZZER over
# DIR/corpus for SECONDS, inputs up to MAX_LEN bytes; replaces the shell.
appatlas_fuzz_run() {
    cd "$1"
    exec "./$2" -max_total_time="$4" -rss_limit_mb=2048 -timeout=10 -max_len="$3" corpus
}
