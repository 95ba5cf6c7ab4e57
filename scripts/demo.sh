#!/usr/bin/env bash
# Installs what the build needs (on a fresh Debian machine), builds the library
# and the kivrel tool, and writes the operations gallery into gallery/.
# Extra arguments go to `kivrel gallery`, e.g. `scripts/demo.sh -i photo.jpg`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

jobs=${KIVREL_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
echo "== building (Release, $root/build)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DKIVREL_BUILD_TOOLS=ON \
    -DKIVREL_SANITIZE=OFF
cmake --build "$root/build" -j "$jobs" --target kivrel_cli

echo "== running every operation"
cd "$root"
build/tools/kivrel/kivrel gallery -o gallery "$@"
echo
echo "The gallery page is $root/gallery/index.html"
echo "Open it in a browser, e.g.: xdg-open '$root/gallery/index.html'"
echo "The tool itself is $root/build/tools/kivrel/kivrel (try: kivrel list, kivrel help OP)."
