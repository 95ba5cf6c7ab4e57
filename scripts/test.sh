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

echo "== release build and tests"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=Release -DKIVREL_SANITIZE=OFF

echo "== sanitizer build and tests (address, undefined, float-cast-overflow)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKIVREL_SANITIZE=ON
echo "== fuzz smoke: every family of operations for 20 s under ASan/UBSan (clang)"
"$root/scripts/fuzz.sh" 20
echo "== all tests passed"
