# Sourced by the Wine helpers: one prefix per build tree and architecture,
# no debug noise, no Mono/Gecko installers, and the loader of the
# architecture in APPATLAS_ARCH (x86: wine32, x64: wine64). /usr/bin/wine
# would pick the 32-bit loader whenever it is installed, even where the
# kernel cannot run it, so the loader is named explicitly.
: "${APPATLAS_WINEPREFIX:?APPATLAS_WINEPREFIX must name the build tree's Wine prefix}"
. "$(dirname "$0")/../archs.sh"
APPATLAS_WINE_LOADER=$(appatlas_loader_of "${APPATLAS_ARCH:-}")
if [ -z "$APPATLAS_WINE_LOADER" ]; then
    echo "APPATLAS_ARCH must be x86 or x64, not '${APPATLAS_ARCH:-}'" >&2
    exit 2
fi
# wine64 starts the helper processes with WINELOADER; wine32 finds its own.
if [ "$APPATLAS_ARCH" = x64 ]; then export WINELOADER="$APPATLAS_WINE_LOADER"; fi
export WINEPREFIX="$APPATLAS_WINEPREFIX"
export WINEDEBUG=-all
case ",${WINEDLLOVERRIDES:-}," in
    *mscoree*) ;;
    *) export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}" ;;
esac
