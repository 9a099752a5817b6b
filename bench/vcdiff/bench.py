#!/usr/bin/env python3
"""Compares our VCDIFF decoder and encoder with xdelta3.

Usage: bench.py TOOL WORKDIR [RUNNER...]
TOOL is vcdiff-bench (RUNNER, e.g. wine, runs it if it is a Windows
program). Prints two tables: decoding the same xdelta3 deltas on seeded
pairs of 1, 16 and 60 MiB, and encoding library updates (pairs of data
files from the library generator, 20,000 programs) and the same seeded
pairs, ours against xdelta3 -e -9 -S none -A -n.
"""
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "vcdiff"))
from make_fixtures import edit  # noqa: E402

XDELTA3 = "xdelta3"


def make_pair(rng, size):
    # Blocks that recur (like a library's repeated records) plus fresh bytes.
    chunks = [rng.randbytes(2048) for _ in range(512)]
    parts, total = [], 0
    while total < size:
        part = rng.choice(chunks) + rng.randbytes(rng.randint(0, 1024))
        parts.append(part)
        total += len(part)
    old = b"".join(parts)[:size]
    return old, edit(rng, old, max(20, size >> 16), max_length=3000, moves=False)


LIBRARY_ITEMS = 20000


def seeded_pairs(rng, work):
    """The seeded 1, 16 and 60 MiB pairs, written to work, with xdelta3's
    deltas of each in few windows (its default 8 MiB) and many (64 KiB).
    Yields (MiB, old path, new path, [(label, delta path), ...])."""
    for mib in (1, 16, 60):
        old, new = make_pair(rng, mib << 20)
        po, pn = os.path.join(work, "%d.old" % mib), os.path.join(work, "%d.new" % mib)
        for path, data in ((po, old), (pn, new)):
            with open(path, "wb") as f:
                f.write(data)
        deltas = []
        for label, window in (("few", []), ("many", ["-W", "65536"])):
            delta = os.path.join(work, "%d-%s.xd3" % (mib, label))
            subprocess.run([XDELTA3, "-e", "-f", "-S", "none", "-A", "-n"] + window + ["-s", po, pn, delta],
                           check=True)
            deltas.append((label, delta))
        yield mib, po, pn, deltas
XDELTA3_ENCODE = [XDELTA3, "-e", "-9", "-f", "-S", "none", "-A", "-n"]


def run(cmd):
    """Runs cmd; returns its wall time and peak resident size in MiB.

    GNU time reports the peak: a child of this process would count the
    pages it shares with it (with the pairs in memory) before its exec.
    """
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + cmd, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        return elapsed, int(peak.read().split()[-1]) / 1024.0


def timed(cmd):
    return run(cmd)[0]


def best(cmd, runs=5):
    return min(timed(cmd) for _ in range(runs))


def best_run(cmd, runs):
    """Best time of runs, and the peak memory of the largest run."""
    results = [run(cmd) for _ in range(runs)]
    return min(t for t, _ in results), max(m for _, m in results)


def encode_row(tool, runner, name, po, pn, work, runs):
    xd = os.path.join(work, name + ".x9.xd3")
    od = os.path.join(work, name + ".ours.vcd")
    tx, mx = best_run(XDELTA3_ENCODE + ["-s", po, pn, xd], runs)
    to, mo = best_run(runner + [tool, "encode", po, pn, od], runs)
    out_x, out_o = od + ".x.out", od + ".o.out"
    subprocess.run([XDELTA3, "-d", "-f", "-s", po, od, out_x], check=True)
    subprocess.run(runner + [tool, "decode", po, od, out_o], check=True)
    ok = same(out_x, pn) and same(out_o, pn)
    for path in (out_x, out_o):
        os.remove(path)
    return (name, os.path.getsize(pn), os.path.getsize(od), os.path.getsize(xd), to, tx, mo, mx, ok)


def same(a, b):
    with open(a, "rb") as f, open(b, "rb") as g:
        return f.read() == g.read()


def main():
    tool, work, runner = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(work, exist_ok=True)
    rng = random.Random(60)
    decode_rows, encode_rows = [], []

    pairs_dir = os.path.join(work, "library")
    os.makedirs(pairs_dir, exist_ok=True)
    names = subprocess.run(runner + [tool, "pairs", str(LIBRARY_ITEMS), pairs_dir], check=True,
                           capture_output=True, text=True).stdout.split()
    for name in names:
        po, pn = os.path.join(pairs_dir, name + ".old"), os.path.join(pairs_dir, name + ".new")
        encode_rows.append(encode_row(tool, runner, name, po, pn, pairs_dir, runs=3))

    for mib, po, pn, deltas in seeded_pairs(rng, work):
        for label, delta in deltas:
            out_x, out_o = delta + ".x.out", delta + ".o.out"
            tx = best([XDELTA3, "-d", "-f", "-s", po, delta, out_x])
            to = best(runner + [tool, "decode", po, delta, out_o])
            ok = same(out_x, pn) and same(out_o, pn)
            decode_rows.append((mib, label, os.path.getsize(delta), to, tx, ok))
        encode_rows.append(encode_row(tool, runner, "random-%dMiB" % mib, po, pn, work, runs=1))

    print("\nDecoding xdelta3's deltas (best of 5, whole process, output written to a file)")
    print("%-6s %-5s %11s %10s %10s %7s %s" % ("target", "wins", "delta", "ours s", "xdelta3 s", "ratio", "bytes"))
    for mib, label, size, to, tx, ok in decode_rows:
        print("%3d MiB %-5s %11d %10.3f %10.3f %7.2f %s" % (mib, label, size, to, tx, to / tx, "ok" if ok else "WRONG"))

    print("\nEncoding: ours against xdelta3 -e -9 -S none -A -n (library pairs: best of 3; random pairs: one run;")
    print("whole process; peak resident MiB; every delta of ours decoded by our decoder and by xdelta3 -d)")
    header = ("pair", "target B", "ours B", "xdelta3 B", "size", "ours s", "xdelta3 s", "time", "ours MiB",
              "xd3 MiB", "decodes")
    fmt = "%-14s %10s %10s %10s %6s %8s %9s %6s %8s %8s %s"
    print(fmt % header)
    row = "%-14s %10d %10d %10d %6.3f %8.3f %9.3f %6.2f %8.1f %8.1f %s"
    for name, target, so, sx, to, tx, mo, mx, ok in encode_rows:
        print(row % (name, target, so, sx, so / sx, to, tx, to / tx, mo, mx, "ok" if ok else "WRONG"))
    library = len(names)
    for label, rows in (("library total", encode_rows[:library]), ("total", encode_rows)):
        total = [sum(r[k] for r in rows) for k in (1, 2, 3, 4, 5)]
        print(row % (label, total[0], total[1], total[2], total[1] / total[2], total[3], total[4],
                     total[3] / total[4], max(r[6] for r in rows), max(r[7] for r in rows),
                     "ok" if all(r[8] for r in rows) else "WRONG"))

if __name__ == "__main__":
    main()
