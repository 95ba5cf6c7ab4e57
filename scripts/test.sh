#!/usr/bin/env bash
# Installs what the build needs (on a fresh Debian machine), builds the
# library, tool and tests, runs the suite, checks the shared library's C ABI
# against its baseline and an installed package through pkg-config, then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# the suite once more.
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
# Off by default for now: the vector forms of the elementary functions keep
# vectors in structs, which SVE's sizeless types cannot be. KIVREL_TEST_ARM64=1
# runs the step (scripts/test-cross.sh builds and runs the whole suite).
if [ "${KIVREL_TEST_ARM64:-0}" = 1 ]; then
    "$root/scripts/install-arm64.sh"
    cmake -S "$root" -B "$root/build-arm64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_TOOLS=OFF \
          -DKIVREL_BUILD_PYTHON=OFF -DKIVREL_BUILD_IO=OFF -DKIVREL_STRICT_WARNINGS=ON -DKIVREL_WERROR=ON
    cmake --build "$root/build-arm64" -j "$jobs" --target kivrel
else
    echo "skipped (KIVREL_TEST_ARM64=1 runs it): the SVE build of the vector math lanes is not fixed yet"
fi

echo "== python package tests (release build)"
python=$(cat "$root/build/python/python-executable")
KIVREL_PYTHON_DIR="$root/build/python" "$python" -m pytest -q -p no:cacheprovider "$root/python/tests"

echo "== C interface: the shared library's ABI against api/kivrel_c.abi, and an install of it"
echo "   used through find_package and pkg-config"
"$root/scripts/check-abi.sh"
cmake -DBUILD_DIR="$root/build-shared" -DSOURCE_DIR="$root" \
      -DWORK_DIR="$root/build-shared/install-consumer" -DC_COMPILER=cc -DCXX_COMPILER=c++ \
      -P "$root/tests/install_consumer.cmake"

echo "== pip install . into a temporary prefix (module and stubs), then import it from there"
pip_prefix=$(mktemp -d)
trap 'rm -rf "$pip_prefix"' EXIT
# The wheel is made from the release build above (the packaging is what is tested here).
KIVREL_CMAKE_BUILD="$root/build" KIVREL_BUILD_JOBS=$jobs "$python" -m pip install --quiet --no-build-isolation --no-deps --no-index \
    --prefix "$pip_prefix" "$root"
stubs=$(find "$pip_prefix" -path '*/kivrel/__init__.pyi' -print -quit)
if [ -z "$stubs" ] || [ ! -f "$(dirname "$stubs")/py.typed" ]; then
    echo "pip install . installed no stubs"; exit 1
fi
(cd "$pip_prefix" && PYTHONPATH="$(dirname "$(dirname "$stubs")")" "$python" -c "
import kivrel, numpy as np
assert kivrel.__file__.startswith('$pip_prefix'), kivrel.__file__
a, info = kivrel.load(kivrel.encode(np.full((3, 4), 9, np.uint8), 'png'))
assert a.shape == (3, 4) and info.grey
print('pip-installed kivrel', kivrel.__version__, 'imports and reads')")

echo "== .NET binding: generated code up to date, shared library, package, xunit tests"
if command -v dotnet >/dev/null; then
    export DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
    python3 "$root/dotnet/generate.py" --check
    KIVREL_BUILD_JOBS=$jobs "$root/dotnet/build-native.sh"
    dotnet pack "$root/dotnet/Kivrel/Kivrel.csproj" -c Release -v quiet
    dotnet pack "$root/dotnet/Kivrel.SkiaSharp/Kivrel.SkiaSharp.csproj" -c Release -v quiet
    dotnet test "$root/dotnet/Kivrel.Tests/Kivrel.Tests.csproj" -c Release -v quiet
    example_out=$(mktemp -d)
    dotnet run --project "$root/examples/dotnet" -c Release -v quiet -- "$example_out/photo.png"
    test -s "$example_out/photo.png"
    rm -rf "$example_out"
else
    echo "skipped: no .NET SDK (dotnet) on this machine"
fi

echo "== WebAssembly build (build-wasm/, kept between runs), node test and browser test"
wasm_start=$SECONDS
"$root/scripts/build-wasm.sh" "$root/build-wasm"
KIVREL_NATIVE_BUILD="$root/build" node --test "$root/wasm/tests/"
command -v npm >/dev/null || "$root/scripts/install-deps.sh" npm
# playwright-core as web/package-lock.json pins it (again only when the lock changed).
if [ ! -d "$root/web/node_modules/playwright-core" ] ||
   [ "$root/web/package-lock.json" -nt "$root/web/node_modules/.package-lock.json" ]; then
    (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
KIVREL_NATIVE_BUILD="$root/build" node --test "$root/web/tests/"
echo "(WebAssembly steps: $((SECONDS - wasm_start)) s)"

echo "== reference site: every operation's page, links and pictures; search in headless chromium"
KIVREL_BUILD_DIR="$root/build" "$root/scripts/docs.sh" --browser

echo "== sanitizer build and tests (address, undefined, float-cast-overflow)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKIVREL_SANITIZE=ON
echo "== thread sanitizer build and concurrency tests"
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVREL_TSAN=ON \
      -DKIVREL_BUILD_TOOLS=OFF
cmake --build "$root/build-tsan" -j "$jobs" --target kivrel_tests_concurrency kivrel_tests_capi
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$root/build-tsan/tests/kivrel_tests_concurrency"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$root/build-tsan/tests/c/kivrel_tests_capi"
echo "== fuzz smoke: every family of operations for 20 s under ASan/UBSan (clang)"
"$root/scripts/fuzz.sh" 20
echo "== all tests passed ($SECONDS s)"
