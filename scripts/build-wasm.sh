#!/usr/bin/env bash
# Builds Kivrel for the browser with Debian's emscripten: build-wasm/dist/
# gets kivrel.js (an ES module whose default export is a factory returning a
# Promise of the API), kivrel.wasm, kivrel.d.ts and the editor page of web/.
#
# The vector kernels are compiled for Highway's WASM target (SIMD128) only:
# WebAssembly has no run-time choice of instruction set, so the one target is
# fixed when the library is built. No threads (and no oneTBB): the page needs
# no cross-origin isolation.
#
# Usage: scripts/build-wasm.sh [build folder]   (default: build-wasm)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-wasm}
mkdir -p "$out"
out=$(cd "$out" && pwd)
"$root/scripts/install-deps.sh" emscripten node-acorn

# Debian keeps node modules in a folder of its own; emscripten's JavaScript
# optimizer needs acorn from it.
# (Lists read whole first: grep -m1 on a pipe would fail it under pipefail.)
files=$(dpkg -L node-acorn)
acorn=$(grep '/acorn/package.json$' <<<"$files" | head -n1)
export NODE_PATH=$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}

# Highway is used as headers only (one static target needs none of its
# library). They go into a folder of their own: putting the host's include
# folder on the path would pull in the host's C library headers.
hwy_inc=$out/highway/include
files=$(dpkg -L "libhwy-dev:$(dpkg --print-architecture)")  # one of several with multiarch
hwy_src=$(dirname "$(grep '/hwy/highway.h$' <<<"$files" | head -n1)")
# Highway 1.0.3 looks up table bytes on WebAssembly one byte at a time
# through memory, avoiding i8x16.swizzle for a V8 fault fixed in 2021 (node
# 20 and current browsers have the fix). The copy uses the instruction: the
# same result (an index of 16 or more gives 0), several times faster for
# every kernel that shuffles bytes.
if [ ! -f "$hwy_inc/hwy/highway.h" ] || [ -n "$(find "$hwy_src" "$0" -newer "$hwy_inc/hwy/highway.h" -print -quit)" ]; then
    rm -rf "$hwy_inc" && mkdir -p "$hwy_inc" && cp -r "$hwy_src" "$hwy_inc/"
    python3 - "$hwy_inc/hwy/ops/wasm_128-inl.h" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
old = "#if 0\n  return Vec128<TI, NI>{wasm_i8x16_swizzle"
if old in text:
    open(path, "w").write(text.replace(old, "#if 1\n  return Vec128<TI, NI>{wasm_i8x16_swizzle", 1))
PY
fi
mkdir -p "$out/highway/cmake"
cat > "$out/highway/cmake/hwyConfig.cmake.new" <<CMAKE
# Highway for a WebAssembly build: headers, one static target (SIMD128).
add_library(hwy::hwy INTERFACE IMPORTED)
set_target_properties(hwy::hwy PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "$hwy_inc"
  INTERFACE_COMPILE_DEFINITIONS HWY_COMPILE_ONLY_STATIC
  INTERFACE_COMPILE_OPTIONS -msimd128)
CMAKE
cmp -s "$out/highway/cmake/hwyConfig.cmake.new" "$out/highway/cmake/hwyConfig.cmake" ||
    mv "$out/highway/cmake/hwyConfig.cmake.new" "$out/highway/cmake/hwyConfig.cmake"
rm -f "$out/highway/cmake/hwyConfig.cmake.new"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
jobs=${KIVREL_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
# C++ exceptions (lock errors) as WebAssembly exceptions: no cost on the path
# that does not throw.
# -Wno-pragma-clang-attribute: a per-target section whose lanes need 64-bit
# float lanes is empty here, and clang warns about the target attribute
# pushed around nothing.
flags="-msimd128 -fwasm-exceptions -Wno-pragma-clang-attribute -include $root/wasm/compat/kivrel_wasm_compat.h"
emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DKIVREL_STRICT_WARNINGS=ON -DKIVREL_WERROR=ON \
    -DKIVREL_WITH_TBB=OFF -DKIVREL_WITH_HIGHWAY=ON -Dhwy_DIR="$out/highway/cmake" \
    -DKIVREL_BUILD_TESTS=OFF -DKIVREL_BUILD_IO=OFF -DKIVREL_BUILD_TOOLS=OFF -DKIVREL_BUILD_PYTHON=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$out/cmake" -j "$jobs" --target kivrel

# The JavaScript side, generated from the operation table (refused when stale).
python3 "$root/wasm/generate.py" --check

# The module: the library's C interface, the API of wasm/runtime.js, one
# ES module whose default export is the factory.
dist=$out/dist
mkdir -p "$dist"
exports=$(sed 's/.*/"&"/' "$root/wasm/generated/exports.txt" | paste -sd, -)
em++ $flags -O3 --no-entry -o "$dist/kivrel.js" \
    -Wl,--whole-archive "$out/cmake/libkivrel.a" -Wl,--no-whole-archive \
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createKivrel \
    -sENVIRONMENT=web,worker -sALLOW_MEMORY_GROWTH=1 -sALLOW_TABLE_GROWTH=1 \
    -sFILESYSTEM=0 -sEXPORTED_FUNCTIONS="[$exports]" \
    -sEXPORTED_RUNTIME_METHODS='["addFunction","removeFunction","UTF8ToString","stackAlloc","stackSave","stackRestore"]' \
    --post-js "$root/wasm/generated/operations.js" --post-js "$root/wasm/runtime.js"
cp "$root/wasm/generated/kivrel.d.ts" "$dist/kivrel.d.ts"
if [ -d "$root/web" ]; then
    cp "$root"/web/*.html "$root"/web/*.js "$root"/web/*.css "$dist/" 2>/dev/null || true
fi
size=$(stat -c %s "$dist/kivrel.wasm")
echo "kivrel.wasm: $size bytes"
if [ "$size" -ge $((4 * 1024 * 1024)) ]; then
    echo "kivrel.wasm is over 4 MB" >&2
    exit 1
fi
