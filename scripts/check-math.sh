#!/usr/bin/env bash
# The long check of the library's elementary functions against MPFR (see
# tests/math_check/check_math.cpp): single-precision sin, cos, exp and log on
# all 2^32 inputs, atan2 and the double functions on random and hard
# arguments; then the accurate paths alone on every 61st input.
# Usage: scripts/check-math.sh [--mpfr-only] [threads] [random count]
#   --mpfr-only  asks MPFR for every input (hours on a few cores) instead of
#                screening with the C library's double functions first.
# The inputs that needed the accurate path go to build-check/hard-cases.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" libmpfr-dev
mode=()
if [ "${1:-}" = "--mpfr-only" ]; then
    mode=(--mpfr-only)
    shift
fi
threads=${1:-$(nproc 2>/dev/null || echo 2)}
count=${2:-134217728}
out="$root/build-check"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DKIVREL_BUILD_TOOLS=OFF
cmake --build "$out" --target kivrel_check_math kivrel_check_math_accurate -j "$threads"
echo "== all single-precision inputs, atan2 and the double functions"
"$out/tests/kivrel_check_math" "${mode[@]}" "$threads" "$count" "$out/hard-cases.txt"
echo "== the accurate paths alone"
"$out/tests/kivrel_check_math_accurate" "${mode[@]}" "$threads" $((count / 16))
