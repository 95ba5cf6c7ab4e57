#!/usr/bin/env bash
# Installs the build dependencies that are missing, with apt-get (Debian).
# Further package names given as arguments are installed too.
set -euo pipefail
packages=(cmake g++ make libgtest-dev libpng-dev libjpeg62-turbo-dev pkg-config
          libtbb-dev libhwy-dev
          libtiff-dev libwebp-dev libexif-dev
          python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pytest python3-distributed
          python3-pil python3-markdown python3-pip python3-setuptools python3-wheel
          clang libclang-rt-14-dev libmpfr-dev abigail-tools
          emscripten node-acorn nodejs chromium "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
