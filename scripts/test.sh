#!/usr/bin/env bash
# Installs what the build needs (on a fresh Debian machine), builds the
# library, tool and tests, runs the suite, then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs it once more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

jobs=${KIVREL_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
run_suite() {
    local dir=$1; shift
    cmake -S "$root" -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

echo "== release build (every warning an error, conversions included) and tests"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=Release -DKIVREL_SANITIZE=OFF \
          -DKIVREL_STRICT_WARNINGS=ON -DKIVREL_WERROR=ON

echo "== release tests with the vector target capped (the same bytes on every target)"
for target in scalar sse4 avx2; do
    KIVREL_SIMD=$target ctest --test-dir "$root/build" -j "$jobs" --output-on-failure -E install
done

echo "== the library compiles for 64-bit ARM (NEON, SVE, SVE2 kernels; compile only)"
"$root/scripts/install-arm64.sh"
cmake -S "$root" -B "$root/build-arm64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_TOOLS=OFF \
      -DKIVREL_BUILD_PYTHON=OFF -DKIVREL_BUILD_IO=OFF -DKIVREL_STRICT_WARNINGS=ON -DKIVREL_WERROR=ON
cmake --build "$root/build-arm64" -j "$jobs" --target kivrel

echo "== python package tests (release build)"
python=$(cat "$root/build/python/python-executable")
KIVREL_PYTHON_DIR="$root/build/python" "$python" -m pytest -q -p no:cacheprovider "$root/python/tests"

echo "== reference site: every operation's page, links and pictures; search in headless chromium"
KIVREL_BUILD_DIR="$root/build" "$root/scripts/docs.sh" --browser

echo "== sanitizer build and tests (address, undefined, float-cast-overflow)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKIVREL_SANITIZE=ON
echo "== thread sanitizer build and concurrency tests"
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVREL_TSAN=ON \
      -DKIVREL_BUILD_TOOLS=OFF
cmake --build "$root/build-tsan" -j "$jobs" --target kivrel_tests_concurrency
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$root/build-tsan/tests/kivrel_tests_concurrency"
echo "== fuzz smoke: every family of operations for 20 s under ASan/UBSan (clang)"
"$root/scripts/fuzz.sh" 20
echo "== all tests passed"
