#!/bin/sh
# The tests zip as someone with a Windows machine gets it: built, unpacked
# into an empty folder, run with run-tests.cmd under Wine's cmd.exe in a
# fresh prefix of its own. Passes when run-tests.cmd exits with 0 and ends
# with "N passed, 0 failed".
# Usage: check-tests-zip.sh SOURCE_DIR TESTS_TREE ZIP WORK_DIR (APPATLAS_ARCH)
set -eu
source_dir=$1 tree=$2 zip=$3 work=$4
cmake --build "$tree" --target tests_zip >/dev/null
rm -rf "$work"
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
top=$(basename "$zip" .zip)
echo "$(basename "$zip"): $(cd "$work/unpacked/$top" && find . -type f | wc -l) files"

APPATLAS_WINEPREFIX=$work/wineprefix
export APPATLAS_WINEPREFIX
server="$source_dir/scripts/wine/server.sh"
sh "$server" start
trap 'sh "$server" stop' EXIT
# The unpacked folder is drive T: of the prefix, and drive Z: (Wine's view
# of the whole Unix file system, source and build trees included) is
# gone: what a program needs must be in the zip.
rm -f "$APPATLAS_WINEPREFIX/dosdevices/z:"
ln -s "$work/unpacked" "$APPATLAS_WINEPREFIX/dosdevices/t:"
folder="T:\\$top"
# Wine takes WINEDLLOVERRIDES from the Unix environment a process starts
# with, which a variable set in cmd.exe does not reach; the same override
# goes into the prefix for that program instead.
grep -o '[^\\]*\.exe" .*"WINEDLLOVERRIDES=[^"]*"' "$work/unpacked/$top/run-tests.cmd" |
    sed 's/^\([^"]*\)" .*"WINEDLLOVERRIDES=\([^=]*\)=\([^"]*\)"$/\1 \2 \3/' |
    while read -r program dll mode; do
        mode=$(echo "$mode" | sed 's/n/native/; s/b/builtin/')
        "$source_dir/scripts/wine/run.sh" reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\DllOverrides" \
            /v "$dll" /d "$mode" /f >/dev/null 2>&1
    done
status=0
"$source_dir/scripts/wine/run.sh" cmd /c "$folder\\run-tests.cmd" </dev/null >"$work/output.txt" 2>&1 || status=$?
tr -d '\r' <"$work/output.txt"
last=$(tr -d '\r' <"$work/output.txt" | tail -n 1)
[ "$status" -eq 0 ] || { echo "run-tests.cmd exited with $status"; exit 1; }
case "$last" in
    *" passed, 0 failed") ;;
    *) echo "run-tests.cmd did not end with 'N passed, 0 failed'"; exit 1 ;;
esac
