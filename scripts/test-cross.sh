#!/usr/bin/env bash
# Cross-builds the library and its test suite for 64-bit ARM Linux and runs
# the suite under qemu-user: the results (golden hashes included) must be the
# x86 ones. GoogleTest is built for the target from Debian's sources; the
# checks against MPFR need a target MPFR and are left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" g++-aarch64-linux-gnu qemu-user
jobs=$(nproc 2>/dev/null || echo 2)
out="$root/build-cross"
toolchain="$root/cmake/aarch64-linux-gnu.cmake"
gtest="$out/gtest-prefix"

if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$out/gtest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF
    cmake --build "$out/gtest-build" -j "$jobs"
    cmake --install "$out/gtest-build"
fi
export KIVREL_CROSS_ROOT="$gtest"
cmake -S "$root" -B "$out/kivrel" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DKIVREL_BUILD_TOOLS=OFF
cmake --build "$out/kivrel" -j "$jobs"
ctest --test-dir "$out/kivrel" -j "$jobs" --output-on-failure
