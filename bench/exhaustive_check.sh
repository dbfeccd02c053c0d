#!/usr/bin/env bash
# Builds bench/exhaustive_check.cpp with the list's number forms and runs it
# over all 2^32 float values, on every core (a few minutes on many cores).
#   usage: bench/exhaustive_check.sh [threads]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(mktemp "${TMPDIR:-/tmp}/rotchamp-exhaustive.XXXXXX")
trap 'rm -f "$binary"' EXIT
g++ -std=c++20 -O2 -ffp-contract=off -pthread -I"$root/src" "$root/bench/exhaustive_check.cpp" \
  "$root/src/output/three_digits.cpp" "$root/src/output/three_decimals.cpp" -o "$binary"
time "$binary" "${1:-$(nproc)}"
