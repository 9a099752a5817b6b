#!/bin/sh
# appatlas-cli query --recurse over folders of 10,000 executables (100
# folders of 100), run under Wine with APPATLAS_BIN's tool. Two trees: names
# the library does not list (the walk and the name lookup alone), and names
# whose two entries only the company stage tells apart, so every file's
# version resource is read. The files are hard links to one copy of
# appatlas.dll, which carries a version resource, so the trees take no room;
# a copy, because a file some module of the process was loaded from has its
# resources read from memory. The last row is what the tool is measured
# against: appatlas.dll alone answering the company tree on one thread, as
# a host asks.
# Usage: bench.sh WORKDIR WINE_RUN
set -eu
work=$1
wine_run=$2
cli="$APPATLAS_BIN/appatlas-cli.exe"
mkdir -p "$work"
win() { printf 'Z:%s' "$1" | tr / '\\'; }

library="$work/walk.xml"
{
    echo '<ProcessLib>'
    echo '<Paths><Path id="1" value="Nowhere"/></Paths>'
    echo '<CompanyNames><Company id="1" Value="AppAtlas Project"/><Company id="2" Value="Someone Else"/></CompanyNames>'
    echo '<SignNames><Signer id="1" Value="Nobody"/></SignNames>'
    echo '<Processes>'
    i=0
    while [ $i -lt 100 ]; do
        echo "<Process Name=\"tool$i.exe\">"
        echo "<Item id=\"$((2 * i + 1))\" DisplayName=\"Tool $i\" Description=\"A\" PathIndex=\"-1\" CompanyNameIndex=\"1\" CanClose=\"1\"/>"
        echo "<Item id=\"$((2 * i + 2))\" DisplayName=\"Tool $i\" Description=\"B\" PathIndex=\"-1\" CompanyNameIndex=\"2\" CanClose=\"1\"/>"
        echo "</Process>"
        i=$((i + 1))
    done
    echo '</Processes></ProcessLib>'
} > "$library"
"$wine_run" "$cli" pack "$(win "$library")" "$(win "$work/walk.dat")" >/dev/null

# Copied on every run, into the same file, so that the trees' links follow
# the DLL just built.
source="$work/versioned.dll"
cp "$APPATLAS_BIN/appatlas.dll" "$source"
for kind in unknown company; do
    tree="$work/$kind"
    [ -d "$tree" ] && continue
    d=0
    while [ $d -lt 100 ]; do
        mkdir -p "$tree/d$d"
        f=0
        while [ $f -lt 100 ]; do
            case $kind in
                unknown) name="file$f.exe" ;;
                company) name="tool$f.exe" ;;
            esac
            ln "$source" "$tree/d$d/$name"
            f=$((f + 1))
        done
        d=$((d + 1))
    done
done

now() { date +%s.%N; }
# One start of the tool with the library loaded, to take out of the figures.
start=$(now)
"$wine_run" "$cli" query --library "$(win "$work/walk.dat")" 'C:\x.exe' >/dev/null || true
base=$(awk "BEGIN { print $(now) - $start }")
printf '%-44s %10s %14s\n' "tree (10,000 files)" "seconds" "files a second"
for kind in unknown company; do
    best=
    for run in 1 2 3; do
        start=$(now)
        "$wine_run" "$cli" query --library "$(win "$work/walk.dat")" --csv --recurse "$(win "$work/$kind")" >"$work/$kind.csv" || true
        t=$(awk "BEGIN { print $(now) - $start - $base }")
        if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
    done
    rows=$(($(wc -l <"$work/$kind.csv") - 1))
    printf '%-44s %10.2f %14.0f\n' "$kind names ($rows rows)" "$best" "$(awk "BEGIN { print $rows / $best }")"
done
"$wine_run" "$APPATLAS_BIN/appatlas-bench-walk.exe" "$(win "$work/walk.dat")" "$(win "$work/company")"
