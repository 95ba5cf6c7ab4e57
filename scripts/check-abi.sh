#!/usr/bin/env bash
# Checks the C interface of the shared library against the committed ABI
# baseline (api/kivrel_c.abi, written by abidw from abigail-tools):
#
#   scripts/check-abi.sh            builds the shared library (build-shared/),
#                                   fails when abidiff finds a change that
#                                   breaks callers (added functions pass)
#   scripts/check-abi.sh --update   renews the baseline after a change that
#                                   is meant (see README: "A stable ABI")
#
# Also checks the SONAME (libkivrel.so.MAJOR) and that every function of
# kivrel_c.h is exported with the symbol version KIVREL_1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KIVREL_ABI_BUILD:-$root/build-shared}
baseline=$root/api/kivrel_c.abi
suppressions=$root/api/abi.suppr

KIVREL_SHARED_BUILD=$build "$root/scripts/build-shared.sh"
major=$(sed -n 's/^project(kivrel VERSION \([0-9]*\)\..*/\1/p' "$root/CMakeLists.txt")
lib=$build/libkivrel.so.$major
[ -e "$lib" ] || { echo "check-abi: no $lib"; exit 1; }

soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\].*/\1/p')
if [ "$soname" != "libkivrel.so.$major" ]; then
    echo "check-abi: SONAME is '$soname', not libkivrel.so.$major"
    exit 1
fi
# Every C function of the header is exported as NAME@@KIVREL_1, and no other
# kivrel_ symbol is.
declared=$(grep -o 'KIVREL_C_API [^(]*\bkivrel_[A-Za-z0-9_]*(' "$root/include/kivrel/kivrel_c.h" |
           sed 's/.*\b\(kivrel_[A-Za-z0-9_]*\)($/\1/' | LC_ALL=C sort)
exported=$(readelf --dyn-syms -W "$lib" | awk '$7 != "UND" {print $8}' |
           grep '^kivrel_' | LC_ALL=C sort)
expected=$(echo "$declared" | sed 's/$/@@KIVREL_1/' | LC_ALL=C sort)
if [ "$exported" != "$expected" ]; then
    echo "check-abi: the exported C functions differ from kivrel_c.h (or lack version KIVREL_1):"
    diff <(echo "$expected") <(echo "$exported") | head -20
    exit 1
fi

current=$build/kivrel_c.abi
# Types defined outside kivrel_c.h (kivrel_bitmap's insides) are opaque.
abidw --no-corpus-path --no-show-locs --suppressions "$suppressions" \
      --header-file "$root/include/kivrel/kivrel_c.h" --drop-private-types --exported-interfaces-only \
      --out-file "$current" "$lib"
if [ "${1:-}" = "--update" ]; then
    cp "$current" "$baseline"
    echo "check-abi: baseline renewed: $(grep -c '<elf-symbol name=.kivrel_' "$baseline") C functions"
    exit 0
fi
[ -e "$baseline" ] || { echo "check-abi: no baseline $baseline (scripts/check-abi.sh --update)"; exit 1; }
status=0
abidiff --suppressions "$suppressions" "$baseline" "$current" >"$build/abidiff.txt" || status=$?
# abidiff's exit status: bit 1 error, 2 usage, 4 a change, 8 an incompatible
# change. A change is compatible only when it adds functions: a removed or
# changed function, variable or symbol (a parameter type, a struct layout)
# breaks callers built against the baseline.
breaking=$(grep -E '^(Functions|Variables|Function symbols|Variable symbols) changes summary:' \
               "$build/abidiff.txt" | grep -E '[1-9][0-9]* (Removed|Changed)' || true)
if [ $((status & 11)) -ne 0 ] || [ -n "$breaking" ]; then
    echo "check-abi: the C ABI changed incompatibly (or abidiff failed, status $status):"
    cat "$build/abidiff.txt"
    exit 1
fi
if [ $((status & 4)) -ne 0 ]; then
    echo "check-abi: compatible additions (renew the baseline with --update when they are meant):"
    cat "$build/abidiff.txt"
fi
echo "check-abi: the C ABI matches api/kivrel_c.abi ($(echo "$declared" | wc -l) functions, KIVREL_1, $soname)"
