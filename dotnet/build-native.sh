#!/usr/bin/env bash
# Builds what the .NET projects need from the C++ tree (--arm64: also the linux-arm64
# library, with Debian's aarch64 cross compiler, for the package):
#  - the shared library for linux-x64 (with oneTBB and Highway beside it, found through
#    RUNPATH $ORIGIN) in dotnet/artifacts/native/linux-x64/, which Kivrel.csproj packs
#    under runtimes/linux-x64/native/;
#  - the reference program (reference/reference.g.cpp) that runs every operation through
#    the C++ library, in dotnet/artifacts/reference/.
set -euo pipefail
arm64=0
[ "${1:-}" = "--arm64" ] && arm64=1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${KIVREL_DOTNET_NATIVE_BUILD:-$root/build-shared}
jobs=${KIVREL_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# The shared library the C ABI check also checks (one build serves both).
KIVREL_SHARED_BUILD=$build "$root/scripts/build-shared.sh"

native=$here/artifacts/native/linux-x64
# Only what this run built goes into the package.
rm -rf "$here/artifacts/native"
mkdir -p "$native"
strip --strip-debug -o "$native/libkivrel.so" "$(readlink -f "$build/libkivrel.so")"
# The shared libraries it needs that a plain Debian or Ubuntu system may lack.
for dep in $(ldd "$native/libkivrel.so" | awk '/libtbb|libhwy/ {print $3}'); do
    cp "$(readlink -f "$dep")" "$native/$(basename "$dep")"
done

if [ $arm64 = 1 ]; then
    cross=$root/build-dotnet-native-arm64
    # The target's oneTBB and Highway: Debian's arm64 packages under /usr/lib/aarch64-linux-gnu.
    KIVREL_CROSS_ROOT=/ cmake -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DKIVREL_BUILD_TESTS=OFF \
          -DKIVREL_BUILD_TOOLS=OFF -DKIVREL_BUILD_PYTHON=OFF -DKIVREL_BUILD_IO=OFF -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON \
          '-DCMAKE_INSTALL_RPATH=$ORIGIN' "${launcher[@]}" >/dev/null
    cmake --build "$cross" -j "$jobs" --target kivrel
    native_arm=$here/artifacts/native/linux-arm64
    mkdir -p "$native_arm"
    cp "$(readlink -f "$cross/libkivrel.so")" "$native_arm/libkivrel.so"
    for dep in $(readelf -d "$native_arm/libkivrel.so" | sed -n 's/.*NEEDED.*\[\(libtbb[^]]*\|libhwy[^]]*\)\]/\1/p'); do
        cp "$(readlink -f "/usr/lib/aarch64-linux-gnu/$dep")" "$native_arm/$dep"
    done
fi

reference=$here/artifacts/reference
mkdir -p "$reference"
"${CXX:-g++}" -std=c++20 -O1 -ffp-contract=off -I "$root/include" -I "$build/generated/include" \
    -I "$here/reference" "$here/reference/reference.g.cpp" -o "$reference/kivrel-reference" \
    -L "$build" -lkivrel -Wl,-rpath,"$build"
ls "$native"
