#!/usr/bin/env bash
# Speed must not hang on the optimisation level: builds the benchmark twice,
# as Release (-O3) and as RelWithDebInfo (-O2, what a host project adding the
# sources with its own flags would use), runs Kivrel's one-thread rows of
# both, best of three, and prints the RelWithDebInfo / Release ratio per row.
#   scripts/bench-buildtype.sh                  every row
#   scripts/bench-buildtype.sh REGEX            rows whose name matches REGEX
# KIVREL_BENCH_SIZE=WxH changes the picture size (default 4000x3000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" libbenchmark-dev libopencv-imgproc-dev libopencv-core-dev python3
filter="${1:-.}"
jobs="${KIVREL_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}"
for type in Release RelWithDebInfo; do
    dir="$root/build-bench-$type"
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" \
          -DKIVREL_BUILD_BENCH=ON -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_TOOLS=OFF >/dev/null
    cmake --build "$dir" --target kivrel_bench -j "$jobs" >/dev/null
done
# Interleave the two builds so that a change of load hits both alike.
for rep in 1 2 3; do
    for type in Release RelWithDebInfo; do
        dir="$root/build-bench-$type"
        "$dir/bench/kivrel_bench" --benchmark_filter="(${filter}).*/t1/kivrel" \
            --benchmark_out="$dir/buildtype-$rep.json" --benchmark_out_format=json >/dev/null
    done
done
python3 - "$root" <<'PY'
import glob, re, sys
sys.path.insert(0, f"{sys.argv[1]}/scripts")
from bench_table import load_one  # a run's time per row name, as in the README table
root = sys.argv[1]
def best(type_):
    out = {}
    for path in glob.glob(f"{root}/build-bench-{type_}/buildtype-*.json"):
        for name, t in load_one(path)[1].items():
            name = re.sub(r"/t1/kivrel$", "", name)
            out[name] = min(out.get(name, t), t)
    return out
rel, rwdi = best("Release"), best("RelWithDebInfo")
worst = 0.0
print(f"{'Operation':48} {'Release ms':>11} {'RelWithDebInfo ms':>18} {'ratio':>6}")
for name, t in rel.items():
    if name not in rwdi:
        continue
    r = rwdi[name] / t
    worst = max(worst, r)
    print(f"{name:48} {t:11.2f} {rwdi[name]:18.2f} {r:5.2f}x")
print(f"worst ratio: {worst:.2f}x")
PY
