#!/usr/bin/env bash
# The .NET binding beside C and SkiaSharp: the cost of one call on a 1 x 1 picture from
# C (c_call.c) and from C#, then whole 4000 x 3000 pictures (box blur, ApplayHSL) beside
# the nearest SkiaSharp calls, all with BenchmarkDotNet. Arguments go to BenchmarkDotNet
# (default: every benchmark).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ -f "$root/dotnet/artifacts/native/linux-x64/libkivrel.so" ] || "$root/dotnet/build-native.sh"
native=$root/dotnet/artifacts/native/linux-x64
out=$(mktemp -d)
# The library under its SONAME, as a C program links it.
cp "$native/libkivrel.so" "$out/libkivrel.so.0"
ln -s libkivrel.so.0 "$out/libkivrel.so"
cc -std=c99 -O2 -I "$root/include" "$here/c_call.c" -o "$out/c_call" -L "$out" -lkivrel \
   -Wl,-rpath,"$out:$native"
"$out/c_call"
rm -rf "$out"
cd "$here"
if [ $# -eq 0 ]; then set -- --filter '*'; fi
dotnet run -c Release -- "$@"
