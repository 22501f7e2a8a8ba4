#!/bin/bash
# SPDX-License-Identifier: MIT
# Reads the built program and fails unless it is hardened as Debian's policy asks.
set -euo pipefail
binary=$1
missing=()
readelf -hW "$binary" | grep -q 'Type: *DYN' || missing+=("PIE")
readelf -lW "$binary" | grep -q GNU_RELRO || missing+=("RELRO")
readelf -dW "$binary" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || missing+=("BIND_NOW")
symbols=$(readelf -sW --dyn-syms "$binary")
grep -q __stack_chk_fail <<<"$symbols" || missing+=("stack protector")
grep -Eq '__[a-z]+_chk@' <<<"$symbols" || missing+=("_FORTIFY_SOURCE")
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: $binary lacks: ${missing[*]}"
    exit 1
fi
echo "hardened: PIE, full RELRO, BIND_NOW, stack protector, fortified functions"
