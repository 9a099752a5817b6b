#!/bin/sh
# The installed package as a host project uses it: cmake --install the
# product tree, build the consumer project with find_package(appatlas), run
# it under Wine and identify a path. Also: the README shows this very host.
# Usage: consumer-test.sh SOURCE_DIR PRODUCT_DIR WORK_DIR
# (APPATLAS_ARCH and APPATLAS_WINEPREFIX name the architecture and prefix).
set -eu
source_dir=$1 product_dir=$2 work=$3
rm -rf "$work"
mkdir -p "$work"

cmake --install "$product_dir" --prefix "$work/install" >/dev/null
for file in bin/appatlas.dll bin/appatlas-cli.exe include/appatlas.h lib/libappatlas.dll.a \
            lib/cmake/appatlas/appatlasConfig.cmake lib/cmake/appatlas/appatlasConfigVersion.cmake; do
    [ -f "$work/install/$file" ] || { echo "missing from the package: $file"; exit 1; }
done

cmake -S "$source_dir/tests/package/consumer" -B "$work/build" \
    "-DCMAKE_TOOLCHAIN_FILE=$source_dir/cmake/toolchain-mingw.cmake" \
    "-DAPPATLAS_ARCH=$APPATLAS_ARCH" -DAPPATLAS_THREADS=win32 \
    "-DCMAKE_PREFIX_PATH=$work/install" -DCMAKE_EXE_LINKER_FLAGS=-static >/dev/null
cmake --build "$work/build" >/dev/null

wine_run="$source_dir/scripts/wine/run.sh"
"$wine_run" "$work/install/bin/appatlas-cli.exe" pack "$source_dir/samples/library.xml" "$work/appatlas.dat"
. "$source_dir/scripts/archs.sh"
dat=$(appatlas_windows_path "$work/appatlas.dat")
out=$("$wine_run" "$work/build/host.exe" "$dat" 'C:\windows\system32\notepad.exe' | tr -d '\r')
printf '%s\n' "$out"
[ "$out" = 'C:\windows\system32\notepad.exe: Notepad (id 1)' ] || { echo "unexpected answer"; exit 1; }

# The tool and the DLL's version resource tell the packaged version: the
# first line is the tool's ("appatlas-cli 1.0.0 (x86)"), the second the DLL's.
lines=$("$wine_run" "$work/install/bin/appatlas-cli.exe" --version | tr -d '\r')
echo "$lines"
version=$(printf '%s\n' "$lines" | head -n 1)
case "$version" in "appatlas-cli "[0-9]*.[0-9]*.[0-9]*" ($APPATLAS_ARCH)") ;; *) echo "bad version line"; exit 1 ;; esac
version=${version% (*}
case "$(printf '%s\n' "$lines" | sed -n 2p)" in "appatlas.dll ${version#appatlas-cli } ($APPATLAS_ARCH): "*) ;;
    *) echo "bad DLL line"; exit 1 ;; esac

# CPack's zip of the same layout, named after the version and the system.
case "$APPATLAS_ARCH" in x86) system=win32 ;; *) system=win64 ;; esac
cpack --config "$product_dir/CPackConfig.cmake" -B "$work/dist" >/dev/null
zip="$work/dist/appatlas-${version#appatlas-cli }-$system.zip"
[ -f "$zip" ] || { echo "no package $zip"; ls "$work/dist"; exit 1; }
listing=$(cmake -E tar tf "$zip")
for file in bin/appatlas.dll bin/appatlas-cli.exe include/appatlas.h lib/cmake/appatlas/appatlasConfig.cmake; do
    echo "$listing" | grep -q "/$file\$" || { echo "missing from $zip: $file"; exit 1; }
done
echo "$(basename "$zip")"

# The README's host example is this file, word for word.
sed -n '/^<!-- host.cpp begin -->$/,/^<!-- host.cpp end -->$/p' "$source_dir/README.md" |
    sed '1,2d;$d' | sed '$d' >"$work/readme-host.cpp"
diff -u "$source_dir/tests/package/consumer/host.cpp" "$work/readme-host.cpp"
