#!/usr/bin/env bash
# Cross-compiles rotchamp.exe and its tests for 64-bit Windows into the given
# build directory (default build-windows), with GoogleTest built for MinGW-w64
# from Debian's googletest sources. Needs g++-mingw-w64-x86-64, wine, wine64
# and googletest. Then: ctest --test-dir build-windows (runs under Wine) and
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

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_TESTING=ON -DROTCHAMP_WERROR=ON \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest"
# Create the Wine prefix once, before tests start Wine several at a time.
env WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine cmd /c exit >/dev/null 2>&1 || true
cmake --build "$build" -j "$jobs"
