# Sourced by the scripts: which architectures' Windows programs run here.
#
# appatlas_detect_archs sets APPATLAS_RUN_ARCHS to the architectures whose
# Wine loader actually starts on this machine (x86: wine32, x64: wine64),
# and prints one line per architecture saying whether it runs and why not.
# A kernel without 32-bit emulation refuses wine32 with "Exec format error",
# so the loader is run rather than looked for. APPATLAS_ARCHS (for example
# "x64") limits the run to the architectures it names, so that a machine
# that runs both can rehearse the other sort; a named architecture that
# cannot run is an error. Returns nonzero, with the reason, when nothing
# can run.

appatlas_loader_of() {
    case "$1" in
        x86) echo /usr/lib/wine/wine ;;
        x64) echo /usr/lib/wine/wine64 ;;
    esac
}

appatlas_package_of() {
    case "$1" in
        x86) echo wine32 ;;
        x64) echo wine64 ;;
    esac
}

# Prints nothing and succeeds when ARCH runs; otherwise prints why not.
appatlas_arch_problem() {
    _aa_loader=$(appatlas_loader_of "$1")
    if [ ! -e "$_aa_loader" ]; then
        echo "$(appatlas_package_of "$1") is not installed ($_aa_loader is missing)"
        return 1
    fi
    if ! _aa_output=$("$_aa_loader" --version 2>&1 </dev/null); then
        case "$_aa_output" in
            *"Exec format error"*|*"cannot execute binary file"*)
                echo "this machine cannot execute $1 programs (the kernel refuses $_aa_loader: Exec format error)" ;;
            *)
                echo "$_aa_loader --version failed: $(printf '%s' "$_aa_output" | head -n 1)" ;;
        esac
        return 1
    fi
}

appatlas_detect_archs() {
    APPATLAS_RUN_ARCHS=
    for _aa_arch in ${APPATLAS_ARCHS:-x86 x64}; do
        case "$_aa_arch" in
            x86|x64) ;;
            *) echo "APPATLAS_ARCHS: unknown architecture '$_aa_arch' (use x86, x64 or both)" >&2
               return 2 ;;
        esac
    done
    _aa_failed=
    for _aa_arch in x86 x64; do
        case " ${APPATLAS_ARCHS:-x86 x64} " in
            *" $_aa_arch "*) ;;
            *) echo "  $_aa_arch: not run: APPATLAS_ARCHS=\"$APPATLAS_ARCHS\" leaves it out"
               continue ;;
        esac
        if _aa_problem=$(appatlas_arch_problem "$_aa_arch"); then
            echo "  $_aa_arch: runs under $(appatlas_package_of "$_aa_arch")"
            APPATLAS_RUN_ARCHS="$APPATLAS_RUN_ARCHS $_aa_arch"
        else
            echo "  $_aa_arch: not run: $_aa_problem"
            if [ -n "${APPATLAS_ARCHS:-}" ]; then _aa_failed="$_aa_failed $_aa_arch"; fi
        fi
    done
    APPATLAS_RUN_ARCHS=${APPATLAS_RUN_ARCHS# }
    if [ -n "$_aa_failed" ]; then
        echo "error: APPATLAS_ARCHS names${_aa_failed}, which cannot run on this machine" >&2
        return 1
    fi
    if [ -z "$APPATLAS_RUN_ARCHS" ]; then
        echo "error: neither x86 nor x64 Windows programs run on this machine under Wine; nothing can be tested" >&2
        return 1
    fi
}

# appatlas_prepare: installs what is missing, then finds out which
# architectures run (appatlas_detect_archs) under a heading. Needs root set
# by the caller.
appatlas_prepare() {
    "$root/scripts/install-deps.sh"
    echo "== Architectures"
    appatlas_detect_archs
}

# appatlas_on_each_arch COMMAND...: runs COMMAND once for each architecture
# in APPATLAS_RUN_ARCHS, after a heading that names it, with that
# architecture's Wine server up and APPATLAS_ARCH, APPATLAS_WINEPREFIX and
# APPATLAS_BIN (its product binaries) exported. Needs root and build set by
# the caller. Stops at the first failure.
appatlas_on_each_arch() {
    for _aa_arch in $APPATLAS_RUN_ARCHS; do
        echo "== $_aa_arch, under $(appatlas_package_of "$_aa_arch")"
        export APPATLAS_ARCH="$_aa_arch"
        export APPATLAS_WINEPREFIX="$build/$_aa_arch/wineprefix"
        export APPATLAS_BIN="$build/$_aa_arch/product/bin"
        sh "$root/scripts/wine/server.sh" start
        _aa_status=0
        "$@" || _aa_status=$?
        sh "$root/scripts/wine/server.sh" stop
        [ "$_aa_status" -eq 0 ] || return "$_aa_status"
    done
}

# appatlas_windows_path PATH: the Windows name Wine gives a Unix path (the
# Unix file system is drive Z:).
appatlas_windows_path() {
    printf 'Z:%s' "$1" | tr / '\\'
}
