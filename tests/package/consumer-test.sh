#!/bin/sh
# The installed package as a host project uses it: cmake --install the
# product tree, then run the README's host recipe (its CMakeLists.txt,
# host.cpp and commands, taken out of the README as they stand) against it
# under Wine; build and run the update example the same way; check that a
# host of the other architecture is refused, and the zip CPack writes.
# Usage: consumer-test.sh SOURCE_DIR PRODUCT_DIR WORK_DIR
# (APPATLAS_ARCH and APPATLAS_WINEPREFIX name the architecture and prefix).
set -eu
source_dir=$1 product_dir=$2 work=$3
rm -rf "$work"
mkdir -p "$work"

case "$APPATLAS_ARCH" in
    x86) system=win32 mingw=i686-w64-mingw32 other=x86_64-w64-mingw32 ;;
    *) system=win64 mingw=x86_64-w64-mingw32 other=i686-w64-mingw32 ;;
esac

prefix=$work/install
cmake --install "$product_dir" --prefix "$prefix" >/dev/null
for file in bin/appatlas.dll bin/appatlas-cli.exe include/appatlas.h lib/libappatlas.dll.a \
            lib/cmake/appatlas/appatlasConfig.cmake lib/cmake/appatlas/appatlasConfigVersion.cmake \
            docs/host-guide.md samples/library.xml README.txt; do
    [ -f "$prefix/$file" ] || { echo "missing from the package: $file"; exit 1; }
done

# The README's commands say "wine"; here that is this tree's prefix and
# the loader of this architecture.
mkdir -p "$work/path"
printf '#!/bin/sh\nexec "%s" "$@"\n' "$source_dir/scripts/wine/run.sh" >"$work/path/wine"
chmod +x "$work/path/wine"
PATH=$work/path:$PATH
export PATH

# recipe NAME: the fenced block after "<!-- recipe: NAME -->" in the README.
recipe() {
    awk -v name="$1" '$0 == "<!-- recipe: " name " -->" { state = 1; next }
        state == 1 && /^```/ { state = 2; next }
        state == 2 && /^```$/ { found = 1; exit }
        state == 2 { print }
        END { exit found ? 0 : 1 }' "$source_dir/README.md" || { echo "README: no recipe $1"; exit 1; }
}

echo "== the README's host recipe ($system)"
mkdir -p "$work/recipe/host"
recipe host/CMakeLists.txt >"$work/recipe/host/CMakeLists.txt"
recipe host/host.cpp >"$work/recipe/host/host.cpp"
recipe commands >"$work/recipe/commands.sh"
cat "$work/recipe/commands.sh"
out=$(cd "$work/recipe" && APPATLAS_PREFIX=$prefix MINGW=$mingw sh -eu commands.sh 2>&1) ||
    { printf '%s\n' "$out"; echo "the README's commands failed"; exit 1; }
answer=$(printf '%s\n' "$out" | tail -n 1 | tr -d '\r')
printf "%s\n" "$answer"
[ "$answer" = 'C:\windows\system32\notepad.exe: Notepad (id 1)' ] || { printf '%s\n' "$out"; echo "unexpected answer"; exit 1; }
# Only system DLLs besides appatlas.dll: the runtimes are linked in.
imports=$("$mingw-objdump" -p "$work/recipe/host-build/host.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
echo "host.exe imports:" $imports
for dll in $imports; do
    case "$dll" in
        appatlas.dll|kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll) ;;
        *) echo "host.exe imports $dll, which the recipe does not ship"; exit 1 ;;
    esac
done

echo "== a host of the other architecture is refused"
if refused=$(cmake -S "$work/recipe/host" -B "$work/other-build" -DCMAKE_SYSTEM_NAME=Windows \
        "-DCMAKE_CXX_COMPILER=$other-g++-win32" "-DCMAKE_PREFIX_PATH=$prefix" 2>&1); then
    echo "a $other host configured against the $system package"; exit 1
fi
case "$APPATLAS_ARCH" in x86) bits=32bit ;; *) bits=64bit ;; esac
printf '%s\n' "$refused" | grep -F "version: " | grep -F "($bits)" ||
    { printf '%s\n' "$refused"; echo "the refusal does not name the package's architecture"; exit 1; }

echo "== the update example"
cli=$prefix/bin/appatlas-cli.exe
updates=$work/updates
mkdir -p "$updates"
sed 's/DisplayName="Notepad" Description="Text editor" PathIndex="2"/DisplayName="Notepad 2" Description="Text editor" PathIndex="2"/' \
    "$prefix/samples/library.xml" >"$updates/library-2.xml"
! cmp -s "$prefix/samples/library.xml" "$updates/library-2.xml" || { echo "the sample changed: no notepad item to edit"; exit 1; }
(cd "$updates" &&
    wine "$cli" pack "$prefix/samples/library.xml" old.dat >/dev/null &&
    wine "$cli" pack library-2.xml new.dat >/dev/null &&
    wine "$cli" diff old.dat new.dat appatlas_2.upd >/dev/null)
cmake -S "$source_dir/examples/update-host" -B "$work/update-build" -DCMAKE_SYSTEM_NAME=Windows \
    "-DCMAKE_CXX_COMPILER=$mingw-g++-win32" "-DCMAKE_PREFIX_PATH=$prefix" >/dev/null
cmake --build "$work/update-build" >/dev/null
# No DataPath in this prefix: the installation's library is Data beside the DLL.
mkdir -p "$work/update-build/Data"
cp "$updates/old.dat" "$work/update-build/Data/appatlas.dat"
. "$source_dir/scripts/archs.sh"
out=$(wine "$work/update-build/update-host.exe" "$(appatlas_windows_path "$updates/appatlas_2.upd")" \
    'C:\windows\system32\notepad.exe' | tr -d '\r')
printf '%s\n' "$out"
[ "$out" = 'before: Notepad (id 1)
ApplyUpdate: 0x00000000
after: Notepad 2 (id 1)' ] || { echo "unexpected answer"; exit 1; }
cmp "$updates/new.dat" "$work/update-build/Data/appatlas.dat" || { echo "the data file is not the new library"; exit 1; }

# The tool and the DLL's version resource tell the packaged version: the
# first line is the tool's ("appatlas-cli 1.0.0 (x86)"), the second the DLL's.
lines=$(wine "$cli" --version | tr -d '\r')
echo "$lines"
version=$(printf '%s\n' "$lines" | head -n 1)
case "$version" in "appatlas-cli "[0-9]*.[0-9]*.[0-9]*" ($APPATLAS_ARCH)") ;; *) echo "bad version line"; exit 1 ;; esac
version=${version% (*}
case "$(printf '%s\n' "$lines" | sed -n 2p)" in "appatlas.dll ${version#appatlas-cli } ($APPATLAS_ARCH): "*) ;;
    *) echo "bad DLL line"; exit 1 ;; esac

echo "== the zip"
cpack --config "$product_dir/CPackConfig.cmake" -B "$work/dist" >/dev/null
zip="$work/dist/appatlas-${version#appatlas-cli }-$system.zip"
[ -f "$zip" ] || { echo "no package $zip"; ls "$work/dist"; exit 1; }
echo "$(basename "$zip")"
mkdir -p "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
top=appatlas-${version#appatlas-cli }-$system
listing=$(cd "$work/unzipped" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
printf '%s\n' "$listing"
expected=$(cd "$prefix" && find . -type f | sed "s|^\./|$top/|" | LC_ALL=C sort)
[ "$listing" = "$expected" ] || { echo "the zip does not hold the installed files"; exit 1; }
for file in bin/appatlas.dll bin/appatlas-cli.exe include/appatlas.h lib/libappatlas.dll.a \
            lib/cmake/appatlas/appatlasConfig.cmake \
            docs/host-guide.md samples/library.xml README.txt; do
    cmp -s "$prefix/$file" "$work/unzipped/$top/$file" || { echo "the zip's $file differs"; exit 1; }
done
