#!/usr/bin/env python3
"""Compares ApplyDeltaToFile under Wine with xdelta3 -d on the host.

Usage: bench.py EXE PAIRS_TOOL WORKDIR RUNNER...
EXE is appatlas-bench-apply.exe, run through RUNNER (the Wine helper);
PAIRS_TOOL is the native vcdiff-bench, which writes library update pairs.
Decodes the same xdelta3 deltas (few and many windows) for targets of 1,
16 and 60 MiB and prints a table of times and their ratios; then applies a
library update as an update does, with the new file's load check, which is
timed apart.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vcdiff"))
from bench import XDELTA3, same, seeded_pairs  # noqa: E402

RUNS = 5
CPU_TICK = 0.01
LIBRARY_ITEMS = 100000


def win(path):
    # Wine maps the host root to Z:; the exe opens paths as Windows sees them.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def xdelta3_decode(po, delta, out, sync):
    """Wall and CPU seconds of one xdelta3 -d, with the output then flushed
    to disk when sync is set (as ApplyDeltaToFile flushes its own). Each run
    writes a new file, as the apply runs do."""
    if os.path.exists(out):
        os.remove(out)
    start = time.perf_counter()
    proc = subprocess.Popen([XDELTA3, "-d", "-f", "-s", po, delta, out])
    _, status, usage = os.wait4(proc.pid, 0)
    if sync:
        fd = os.open(out, os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)
    wall = time.perf_counter() - start
    if status != 0:
        raise RuntimeError("xdelta3 -d failed")
    return wall, usage.ru_utime + usage.ru_stime


def best_xdelta3(po, delta, out, sync):
    runs = [xdelta3_decode(po, delta, out, sync) for _ in range(RUNS)]
    return min(w for w, _ in runs), min(c for _, c in runs)


def ours(exe, runner, po, update, out, check=False):
    res = subprocess.run(runner + [exe, win(po), win(update), win(out), str(RUNS)] + (["check"] if check else []),
                         check=True, capture_output=True, text=True)
    return [float(v) for v in res.stdout.split()]


def wrap(exe, runner, delta):
    update = delta + ".upd"
    subprocess.run(runner + [exe, "--wrap", win(delta), win(update)], check=True)
    return update


def main():
    exe, pairs_tool, work, runner = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    os.makedirs(work, exist_ok=True)
    rng = __import__("random").Random(60)
    rows = []
    for mib, po, pn, deltas in seeded_pairs(rng, work):
        for label, delta in deltas:
            update = wrap(exe, runner, delta)
            out_x, out_o = delta + ".x.out", delta + ".o.out"
            tx, cx = best_xdelta3(po, delta, out_x, sync=False)
            ts, _ = best_xdelta3(po, delta, out_x, sync=True)
            to, co = ours(exe, runner, po, update, out_o)
            ok = same(out_x, pn) and same(out_o, pn)
            rows.append((mib, label, os.path.getsize(delta), to, co, tx, cx, ts, ok))

    print("\nApplyDeltaToFile under Wine vs xdelta3 -d on the host (best of %d, output written to a file)" % RUNS)
    print("ours: in-process ApplyDeltaToFile (read, decode, write, flush); xdelta3: whole process, without and "
          "with a flush of its output; cpu: user + kernel time of the process (the machine may be shared, "
          "so wall times are noisy)")
    print("%-7s %-5s %9s %8s %8s %9s %9s %9s %7s %7s %6s %s" % (
        "target", "wins", "delta B", "ours s", "cpu s", "xdelta3 s", "cpu s", "+flush s", "ratio", "/flush",
        "cpu", "bytes"))
    for mib, label, size, to, co, tx, cx, ts, ok in rows:
        # Wine counts process time in 10 ms ticks: below that no ratio.
        co = max(co, 0.0)
        cpu_ratio = "%6.2f" % (co / cx) if min(co, cx) >= CPU_TICK else "%6s" % "-"
        print("%3d MiB %-5s %9d %8.3f %8.3f %9.3f %9.3f %9.3f %7.2f %7.2f %s %s" % (
            mib, label, size, to, co, tx, cx, ts, to / tx, to / ts, cpu_ratio, "ok" if ok else "WRONG"))
    ratios = [r[3] / r[5] for r in rows]
    flushed = [r[3] / r[7] for r in rows]
    print("\nworst ratio %.2f against xdelta3 -d, %.2f against xdelta3 -d and a flush (goal <= 1.00)"
          % (max(ratios), max(flushed)))

    # A library update as an update applies it: the new file is checked
    # with the module's own load before the move; that check is reported
    # apart from the decode and write.
    lib = os.path.join(work, "library")
    os.makedirs(lib, exist_ok=True)
    subprocess.run([pairs_tool, "pairs", str(LIBRARY_ITEMS), lib], check=True, stdout=subprocess.DEVNULL)
    po, pn = os.path.join(lib, "churn-5pct.old"), os.path.join(lib, "churn-5pct.new")
    delta = os.path.join(lib, "churn-5pct.xd3")
    subprocess.run([XDELTA3, "-e", "-f", "-S", "none", "-A", "-n", "-s", po, pn, delta], check=True)
    update = wrap(exe, runner, delta)
    out_x, out_o = delta + ".x.out", delta + ".o.out"
    tx, _ = best_xdelta3(po, delta, out_x, sync=False)
    to, _, tc = ours(exe, runner, po, update, out_o, check=True)
    ok = same(out_x, pn) and same(out_o, pn)
    print("\nLibrary update, %d items, 5%% churn (%d bytes, delta %d bytes), best of %d:"
          % (LIBRARY_ITEMS, os.path.getsize(pn), os.path.getsize(delta), RUNS))
    print("  decode and write %.3f s (xdelta3 -d %.3f s, ratio %.2f); new file's load check %.3f s; "
          "together %.3f s; %s" % (to - tc, tx, (to - tc) / tx, tc, to, "ok" if ok else "WRONG"))


if __name__ == "__main__":
    main()
