#!/usr/bin/env bash
# Makes this Debian machine able to cross-build for 64-bit ARM Linux: the
# arm64 architecture added to dpkg (multiarch), then the cross compilers and
# the target's oneTBB and Highway (which land in /usr/lib/aarch64-linux-gnu,
# where cmake/aarch64-linux-gnu.cmake looks). Further package names given as
# arguments are installed too (qemu-user, say).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "adding the arm64 architecture to dpkg"
    $sudo dpkg --add-architecture arm64
    $sudo apt-get update -qq
fi
"$root/scripts/install-deps.sh" g++-aarch64-linux-gnu libtbb-dev:arm64 libhwy-dev:arm64 "$@"
