# Sourced by the fuzz run scripts (tests/*/fuzz/run.sh): the native clang
# with libFuzzer, and the one way every fuzzer is run.

# Installs clang and its fuzzer runtime when either is missing.
appatlas_fuzz_toolchain() {
    if ! command -v clang++ >/dev/null 2>&1 ||
        ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
        apt-get install -y clang libclang-rt-14-dev
    fi
}

# appatlas_fuzz_run DIR FUZZER MAX_LEN SECONDS: runs DIR/FUZZER over
# DIR/corpus for SECONDS, inputs up to MAX_LEN bytes; replaces the shell.
appatlas_fuzz_run() {
    cd "$1"
    exec "./$2" -max_total_time="$4" -rss_limit_mb=2048 -timeout=10 -max_len="$3" corpus
}
