#!/usr/bin/env bash
# Cross-builds the library and its test suite for 64-bit ARM Linux and runs
# the suite under qemu-user twice: on qemu's default CPU (the NEON kernels)
# and with QEMU_CPU=max (SVE and SVE2 too). The results (golden hashes
# included) must be the x86 ones. oneTBB and Highway for the target come from
# Debian multiarch (scripts/install-arm64.sh); GoogleTest is built for the
# target from Debian's sources; the checks against MPFR need a target MPFR
# and are left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-arm64.sh" qemu-user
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
      -DKIVREL_BUILD_TOOLS=OFF -DKIVREL_BUILD_IO=OFF
cmake --build "$out/kivrel" -j "$jobs"
echo "== qemu's default CPU (NEON)"
ctest --test-dir "$out/kivrel" -j "$jobs" --output-on-failure
echo "== QEMU_CPU=max (SVE, SVE2)"
QEMU_CPU=max ctest --test-dir "$out/kivrel" -j "$jobs" --output-on-failure
