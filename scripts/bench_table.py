#!/usr/bin/env python3
"""Turns the speed comparison's JSON results into the README's table.

Usage: bench_table.py RESULTS.json [MORE.json ...] [--readme README.md]
(rows of a later file replace the same rows of an earlier one)

Exits with status 3, after printing the table, when a Kivrel row is slower
at all cores than at one thread (by more than THREAD_SLACK, the repetitions'
noise on a shared machine): splitting the work must never cost time.

Each row pairs Kivrel with OpenCV at one thread and at all cores: times
(best of the repetitions), the ratio Kivrel / OpenCV (below 1: Kivrel is
faster), Kivrel's own speed-up from one thread to all, and for per-pixel
operations the one-thread throughput as a fraction of memcpy's.
"""
import json
import re
import sys
from collections import OrderedDict


def load(paths):
    """Best time per run name; a later file's rows replace an earlier one's."""
    best, per_pixel, context = {}, set(), {}
    for path in paths:
        c, b, p = load_one(path)
        context = context or c
        best.update(b)
        per_pixel |= p
    return context, best, per_pixel


def load_one(path):
    with open(path) as f:
        data = json.load(f)
    best = {}
    per_pixel = set()
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        name = b["run_name"] if "run_name" in b else b["name"]
        name = re.sub(r"/real_time$", "", name)
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        t = b["real_time"] * scale
        best[name] = min(best.get(name, t), t)
        if b.get("per_pixel"):
            per_pixel.add(name)
    return data.get("context", {}), best, per_pixel


# How much slower than at one thread a row may measure at all cores before
# the check flags it.
THREAD_SLACK = 1.05


def by_operation(best):
    """Times per operation, keyed by (library, threads); the most threads seen."""
    rows = OrderedDict()
    threads_all = 1
    for name in best:
        m = re.match(r"(.*)/t(\d+)/(kivrel|opencv|baseline)$", name)
        if not m:
            continue
        op, threads, lib = m.group(1), int(m.group(2)), m.group(3)
        threads_all = max(threads_all, threads)
        rows.setdefault(op, {})[(lib, threads)] = best[name]
    return rows, threads_all


def slower_with_threads(best):
    """Kivrel rows slower at all cores than at one thread: (op, 1-thread ms, all-cores ms)."""
    rows, threads_all = by_operation(best)
    flagged = []
    if threads_all <= 1:
        return flagged
    for op, t in rows.items():
        k1, kn = t.get(("kivrel", 1)), t.get(("kivrel", threads_all))
        if k1 and kn and kn > k1 * THREAD_SLACK:
            flagged.append((op, k1, kn))
    return flagged


def table(context, best, per_pixel):
    rows, threads_all = by_operation(best)
    memcpy = rows.pop("memcpy", {}).get(("baseline", 1))

    def ms(v):
        if v is None:
            return "–"
        return f"{v:.1f}" if v >= 10 else f"{v:.2f}"

    def ratio(a, b):
        return f"{a / b:.2f}×" if a and b else "–"

    out = []
    cpus = context.get("num_cpus", threads_all)
    picture = context.get("picture", "4000 x 3000").replace(" x ", " × ")
    target = context.get("simd_target", "?")
    out.append(f"Picture {picture}, 24-bit; {cpus} hardware threads; vector target {target}; "
               f"times in ms, best of the repetitions; ratio = Kivrel ÷ OpenCV "
               f"(below 1: Kivrel is faster).")
    out.append("")
    out.append(f"| Operation | Kivrel 1 thread | OpenCV 1 thread | ratio | Kivrel {threads_all} threads "
               f"| OpenCV {threads_all} threads | ratio | Kivrel speed-up | of memcpy |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    for op, t in rows.items():
        k1, o1 = t.get(("kivrel", 1)), t.get(("opencv", 1))
        kn, on = t.get(("kivrel", threads_all)), t.get(("opencv", threads_all))
        speedup = f"{k1 / kn:.1f}×" if k1 and kn else "–"
        share = "–"
        if memcpy and k1 and any(n.startswith(op + "/t1/kivrel") for n in per_pixel):
            share = f"{100 * memcpy / k1:.0f} %"
        out.append(f"| {op} | {ms(k1)} | {ms(o1)} | {ratio(k1, o1)} | {ms(kn)} | {ms(on)} "
                   f"| {ratio(kn, on)} | {speedup} | {share} |")
    if memcpy:
        out.append("")
        out.append(f"memcpy of the picture's bytes: {ms(memcpy)} ms.")
    return "\n".join(out)


def main():
    args = sys.argv[1:]
    readme = None
    if "--readme" in args:
        i = args.index("--readme")
        readme = args[i + 1] if i + 1 < len(args) else sys.exit(__doc__)
        del args[i:i + 2]
    if not args:
        sys.exit(__doc__)
    context, best, per_pixel = load(args)
    text = table(context, best, per_pixel)
    if readme:
        path = readme
        with open(path) as f:
            readme = f.read()
        begin, end = "<!-- bench table begin -->", "<!-- bench table end -->"
        if begin not in readme or end not in readme:
            sys.exit(f"{path} has no {begin} ... {end} block")
        head, rest = readme.split(begin, 1)
        _, tail = rest.split(end, 1)
        with open(path, "w") as f:
            f.write(head + begin + "\n" + text + "\n" + end + tail)
    print(text)
    flagged = slower_with_threads(best)
    if flagged:
        print("\nSlower at all cores than at one thread:", file=sys.stderr)
        for op, k1, kn in flagged:
            print(f"  {op}: {k1:.2f} ms at one thread, {kn:.2f} ms at all cores", file=sys.stderr)
        sys.exit(3)


if __name__ == "__main__":
    main()
