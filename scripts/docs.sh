#!/usr/bin/env bash
# Builds the reference site into build/docs/ (a page per operation, family
# pages, the blend modes, guides, an offline search) from the operation table,
# the header comments, the README and the gallery's pictures, then checks it:
# every operation has a page and every internal link and picture resolves.
# With --browser it also runs the search test in headless chromium.
# KIVREL_BUILD_DIR picks the build folder whose kivrel tool draws the pictures
# (default build/; it is configured and the tool built when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
browser=0
[ "${1:-}" = "--browser" ] && browser=1
"$root/scripts/install-deps.sh"

build=${KIVREL_BUILD_DIR:-$root/build}
jobs=${KIVREL_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "$jobs" --target kivrel_cli
tool="$build/tools/kivrel/kivrel"
out="$root/build/docs"
rm -rf "$out"
mkdir -p "$out"
echo "== gallery pictures"
"$tool" gallery -o "$out/gallery" > /dev/null
if [ -f "$root/build-wasm/dist/index.html" ]; then
    cp -r "$root/build-wasm/dist" "$out/editor"
fi
# Debian's interpreter: its python3-markdown renders the guides.
py=/usr/bin/python3
echo "== pages"
"$py" "$root/docs/generate.py" --out "$out" --tool "$tool"
"$py" "$root/docs/check_site.py" "$out"
if [ "$browser" = 1 ]; then
    echo "== search in headless chromium"
    [ -d "$root/web/node_modules/playwright-core" ] || npm ci --prefix "$root/web" --no-audit --no-fund
    KIVREL_DOCS_DIR="$out" node --test "$root/docs/tests/"
fi
echo "The site is $out/index.html"
