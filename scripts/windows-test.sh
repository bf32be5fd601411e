#!/usr/bin/env bash
# The Windows half of the test run. Installs MinGW-w64 and Wine (32-bit Wine with the i386
# architecture), cross-builds QVXVelunor_x64.dll (build-win64/) and QVXVelunor.dll (build-win32/)
# with warnings as errors, and runs their tests under Wine, each architecture in a fresh Wine
# prefix without a display: the audio core's unit tests, the DLL loaded as a Windows host loads
# it, its export and import tables, and the meters' readings compared bit for bit with those of
# the Linux build of the same sources.
#   scripts/windows-test.sh [LINUX_BUILD_DIR]    # default build/, built here when it is missing
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
dpkg --print-foreign-architectures | grep -qx i386 || "${sudo_cmd[@]}" dpkg --add-architecture i386
scripts/install-deps.sh g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386

# The Linux side of the comparison: the readings program of the same sources.
[ -f "$linux_build/CMakeCache.txt" ] || cmake -S . -B "$linux_build" -G Ninja -DVELUNOR_WERROR=ON
cmake --build "$linux_build" -j2 --target velunor_meter_readings

# build-win64 builds the artwork generator natively as its first stage; build-win32 takes that one.
artwork=()
for target in x86_64:win64 i686:win32; do
  dir=build-${target#*:}
  cmake -S . -B "$dir" -G Ninja -DVELUNOR_WERROR=ON "${artwork[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/MinGW-w64-${target%%:*}.cmake" \
    -DVELUNOR_LINUX_READINGS="$PWD/$linux_build/bin/velunor_meter_readings"
  cmake --build "$dir" -j2
  cmake --build "$dir" --target fresh_wine_prefix
  ctest --test-dir "$dir" --output-on-failure -j2 --timeout 300
  artwork=(-DVELUNOR_ARTWORK_TOOL="$PWD/build-win64/resources/artwork-native/artwork/velunor-artwork")
done
