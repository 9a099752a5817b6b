#!/bin/sh
# The main job: builds everything (installing what is missing), packs the
# sample library and shows what the module makes of it, with the x86 tool
# where 32-bit programs run and the x64 one otherwise (APPATLAS_ARCHS=x64
# picks x64 on any machine).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${APPATLAS_BUILD_DIR:-$root/build}
. "$root/scripts/archs.sh"

appatlas_prepare
arch=${APPATLAS_RUN_ARCHS%% *}
echo "== Demo with the $arch appatlas.dll and appatlas-cli.exe, under $(appatlas_package_of "$arch")"

"$root/scripts/build.sh" "$arch"

export APPATLAS_ARCH="$arch"
export APPATLAS_WINEPREFIX="$build/$arch/wineprefix"
wine_run="$root/scripts/wine/run.sh"
sh "$root/scripts/wine/server.sh" start
trap 'sh "$root/scripts/wine/server.sh" stop' EXIT

bin="$build/$arch/product/bin"
cli="$bin/appatlas-cli.exe"
demo="$build/$arch/demo"
dat="$demo/appatlas.dat"
mkdir -p "$demo"
echo "== appatlas-cli --version"
"$wine_run" "$cli" --version
"$wine_run" "$cli" pack "$root/samples/library.xml" "$dat"
echo "== inspect $dat"
"$wine_run" "$cli" inspect "$dat"

# Identification on real executables: Wine's own programs, and the signed and
# tampered fixture installers that the tests tree builds. Each stage decides
# at least one of them: notepad.exe and cmd.exe by their directory, regedit.exe
# by the company in its version resource, the signed setup.exe by its signer;
# the tampered copy and the unknown path are not in the library.
fixtures="$build/$arch/tests/tests/identify/fixtures"
mkdir -p "$demo/signed" "$demo/tampered"
cp "$fixtures/signed.exe" "$demo/signed/setup.exe"
cp "$fixtures/tampered.exe" "$demo/tampered/setup.exe"

echo "== query $dat"
status=0
"$wine_run" "$cli" query --library "$(appatlas_windows_path "$dat")" \
    'C:\windows\system32\notepad.exe' \
    'C:\windows\regedit.exe' \
    'C:\windows\system32\cmd.exe' \
    "$(appatlas_windows_path "$demo/signed/setup.exe")" \
    "$(appatlas_windows_path "$demo/tampered/setup.exe")" \
    'C:\windows\system32\no-such-tool.exe' || status=$?
# Exit status 1 says that at least one path was not identified, as expected
# here; anything else is a failure of the demo.
[ "$status" -le 1 ] || exit "$status"

echo "== explain --csv: each answer and the stage that decided it"
"$wine_run" "$cli" explain --csv --library "$(appatlas_windows_path "$dat")" \
    'C:\windows\system32\notepad.exe' 'C:\windows\regedit.exe' \
    "$(appatlas_windows_path "$demo/signed/setup.exe")" 'C:\windows\system32\no-such-tool.exe'

# What runs under Wine at this moment (its services, a command prompt kept
# busy for the purpose, this tool), each identified through appatlas.dll as a
# host would. Wine's prefix is 64-bit, so its services are 64-bit processes:
# the x86 tool reads their paths too.
"$wine_run" 'C:\windows\system32\cmd.exe' /c 'ping -n 8 127.0.0.1 >nul' </dev/null >/dev/null 2>&1 &
busy=$!
sleep 2
echo "== scan $dat"
"$wine_run" "$cli" scan --library "$(appatlas_windows_path "$dat")"
wait "$busy" || true
