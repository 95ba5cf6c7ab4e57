#!/usr/bin/env bash
# Builds the shared library alone (build-shared/, or KIVREL_SHARED_BUILD) as the
# C ABI check, the install test and the .NET package use it, so that one build
# serves all three: RelWithDebInfo (abidw reads the debug information; the .NET
# package strips it), RUNPATH $ORIGIN (oneTBB and Highway copied beside it are
# found), no compiler launcher (the debug information keeps the real source
# paths, from which abidw tells kivrel_c.h's types from the library's own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KIVREL_SHARED_BUILD:-$root/build-shared}
jobs=${KIVREL_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$root" -B "$build" -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= \
      -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_IO=OFF -DKIVREL_BUILD_TOOLS=OFF \
      -DKIVREL_BUILD_PYTHON=OFF \
      -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON '-DCMAKE_INSTALL_RPATH=$ORIGIN' >/dev/null
cmake --build "$build" -j "$jobs" --target kivrel >/dev/null
