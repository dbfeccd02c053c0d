#!/usr/bin/env bash
# Installs, from Debian's packages, what building rotchamp needs and this
# machine lacks: cmake, g++, pkg-config and ERFA (liberfa-dev, whose static
# library the program links); with --tests also GoogleTest, and what the
# picture's tests render and read it with (rsvg-convert, xmllint, zlib). As
# root, or through sudo. Does nothing when everything is there.
set -euo pipefail
missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v pkg-config >/dev/null || missing+=(pkg-config)
{ [ -f /usr/include/erfa.h ] && compgen -G "/usr/lib/*/liberfa.a" >/dev/null; } || missing+=(liberfa-dev)
if [ "${1:-}" = --tests ]; then
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  # The picture's tests render it and read it back.
  command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
  command -v xmllint >/dev/null || missing+=(libxml2-utils)
  [ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "not root and no sudo: install ${missing[*]} (apt-get install ${missing[*]})" >&2
  exit 1
fi
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
