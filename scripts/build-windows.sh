#!/usr/bin/env bash
# Cross-compiles rotchamp.exe and its tests for 64-bit Windows into the given
# build directory (default build-windows), with GoogleTest built for MinGW-w64
# from Debian's googletest sources and ERFA from Debian's erfa source package
# (the version of the machine's liberfa-dev; a deb-src entry for the
# machine's suite is added when there is none, as root or through sudo).
# Needs g++-mingw-w64-x86-64, wine, wine64, googletest and dpkg-dev. Then: ctest --test-dir build-windows (runs under Wine) and
# (cd build-windows && cpack -G ZIP) for rotchamp-<version>-win64.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-build-windows}")
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs=$(nproc)

gtest="$build/googletest"
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest/install"
  cmake --build "$gtest/build" -j "$jobs"
  cmake --install "$gtest/build"
fi

# ERFA, from the source package of the machine's suite, built as a static
# library with the same toolchain. Nothing of it goes into the repository.
erfa="$build/erfa"
if [ ! -f "$erfa/lib/liberfa.a" ]; then
  as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  if ! apt-get source --print-uris erfa >/dev/null 2>&1; then
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" | as_root tee /etc/apt/sources.list.d/rotchamp-deb-src.sources >/dev/null
    as_root apt-get update
  fi
  rm -rf "$build/erfa-source" && mkdir -p "$build/erfa-source"
  (cd "$build/erfa-source" && apt-get source erfa)
  source_dir=$(ls -d "$build/erfa-source"/erfa-*/ | head -n 1)
  mkdir -p "$erfa/lib" "$erfa/include" "$erfa/objects"
  for file in "$source_dir"src/*.c; do
    case "$(basename "$file")" in t_erfa_c.c) continue ;; esac
    x86_64-w64-mingw32-gcc-posix -O2 -c "$file" -o "$erfa/objects/$(basename "$file" .c).o" &
    while [ "$(jobs -r | wc -l)" -ge "$jobs" ]; do wait -n; done
  done
  wait
  x86_64-w64-mingw32-ar rcs "$erfa/lib/liberfa.a" "$erfa"/objects/*.o
  cp "$source_dir"src/erfa.h "$source_dir"src/erfam.h "$source_dir"src/erfaextra.h "$erfa/include/"
  echo "ERFA for Windows from $(basename "$source_dir") (Linux has liberfa-dev $(dpkg-query -W -f '${Version}' liberfa-dev 2>/dev/null || echo none))"
fi

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_TESTING=ON -DROTCHAMP_WERROR=ON \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" -DROTCHAMP_ERFA_ROOT="$erfa"
# Create the Wine prefix once, before tests start Wine several at a time.
env WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine cmd /c exit >/dev/null 2>&1 || true
cmake --build "$build" -j "$jobs"
