# Sourced by the fuzz run scripts (tests/*/fuzz/run.sh), which set here to
# their own folder first: sets root (the tree) and seconds (the run script's
# first argument, default 60) and makes sure the native clang with
# libFuzzer is there; appatlas_fuzz_run is the one way every fuzzer is run.

# Installs clang and its fuzzer runtime when either is missing.
appatlas_fuzz_toolchain() {
    if ! command -v clang++ >/dev/null 2>&1 ||
        ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
        apt-get install -y clang libclang-rt-14-dev
    fi
}

root=$(cd "$here/../../.." && pwd)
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
