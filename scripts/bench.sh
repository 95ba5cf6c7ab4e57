#!/usr/bin/env bash
# Builds the speed comparison with OpenCV and runs it: every pair at one
# thread and at all cores on a 4000 x 3000 picture, best of three runs, then
# prints the table and fails when an operation is slower at all cores than
# at one thread (installs Google Benchmark and OpenCV's core/imgproc
# development packages when missing).
#   scripts/bench.sh                 run everything, print the table
#   scripts/bench.sh --readme        also write the table into README.md
#   scripts/bench.sh ARGS...         further Google Benchmark arguments,
#                                    e.g. --benchmark_filter=Median
#   scripts/bench.sh --merge A.json  rows of an earlier run (its JSON file)
#                                    that this run does not measure again,
#                                    for a table after a partial rerun
# KIVREL_BENCH_SIZE=WxH changes the picture size; KIVREL_SIMD caps the
# vector target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" libbenchmark-dev libopencv-imgproc-dev libopencv-core-dev python3
readme=0
args=()
earlier=()
while [ $# -gt 0 ]; do
    case "$1" in
        --readme) readme=1 ;;
        --merge) earlier+=("$2"); shift ;;
        *) args+=("$1") ;;
    esac
    shift
done
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE="${KIVREL_BENCH_BUILD_TYPE:-Release}" \
      -DKIVREL_BUILD_BENCH=ON -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_TOOLS=OFF
cmake --build "$root/build-bench" --target kivrel_bench -j "$(nproc 2>/dev/null || echo 2)"
out="$root/build-bench/bench.json"
"$root/build-bench/bench/kivrel_bench" --benchmark_repetitions=3 \
    --benchmark_out="$out" --benchmark_out_format=json ${args[@]+"${args[@]}"}
echo
# The table, then the check that no operation is slower at all cores than at
# one thread (bench_table.py lists such rows and exits with status 3).
status=0
if [ "$readme" = 1 ]; then
    python3 "$root/scripts/bench_table.py" ${earlier[@]+"${earlier[@]}"} "$out" --readme "$root/README.md" || status=$?
else
    python3 "$root/scripts/bench_table.py" ${earlier[@]+"${earlier[@]}"} "$out" || status=$?
fi
if [ "$status" = 3 ]; then
    echo "bench.sh: the operations above are slower at all cores than at one thread" >&2
fi
exit "$status"
