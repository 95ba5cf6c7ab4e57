#!/usr/bin/env bash
# Builds the speed comparison with OpenCV and runs it (installs Google
# Benchmark and OpenCV's core/imgproc development packages when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" libbenchmark-dev libopencv-imgproc-dev libopencv-core-dev
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DKIVREL_BUILD_BENCH=ON \
      -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_TOOLS=OFF
cmake --build "$root/build-bench" --target kivrel_bench -j "$(nproc 2>/dev/null || echo 2)"
"$root/build-bench/bench/kivrel_bench" "$@"
