#!/usr/bin/env bash
# The Windows half of the test run. Installs MinGW-w64 and Wine (32-bit Wine with the i386
# architecture), cross-builds QVXVelunor_x64.dll (build-win64/) and QVXVelunor.dll (build-win32/)
# with warnings as errors, and runs their tests under Wine, each architecture in a fresh Wine
# prefix without a display: the audio core's unit tests, the DLL loaded as a Windows host loads
# it, its export and import tables, the meters' readings compared bit for bit with those of
# the Linux build of the same sources, the desktop shell, the editor's offscreen tests and the
# editor in a host's window through the DLL. Then it builds the installer with NSIS and runs it
# under Wine in both prefixes (scripts/windows-installer-test.sh). Last, the editor end to end
# under Xvfb and Wine's X11 driver, the installer's font and manual included
# (scripts/windows-editor-test.sh).
#   scripts/windows-test.sh [LINUX_BUILD_DIR]    # default build/, built here when it is missing
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
dpkg --print-foreign-architectures | grep -qx i386 || "${sudo_cmd[@]}" dpkg --add-architecture i386
scripts/install-deps.sh g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386 nsis

# The Linux side of the comparison: the readings program of the same sources; and the manual that
# the installer carries.
[ -f "$linux_build/CMakeCache.txt" ] || cmake -S . -B "$linux_build" -G Ninja -DVELUNOR_WERROR=ON
cmake --build "$linux_build" -j2 --target velunor_meter_readings velunor_manual

# dir toolchain [cmake arguments ...]: configures and builds one architecture.
build() {
  # An absolute path: on a second run CMake keeps the path as given, and the pkg-config test
  # includes the toolchain file from its own folder.
  cmake -S . -B "$1" -G Ninja -DVELUNOR_WERROR=ON -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$2.cmake" \
    -DVELUNOR_LINUX_READINGS="$PWD/$linux_build/bin/velunor_meter_readings" "${@:3}"
  cmake --build "$1" -j2
}
# Making a Wine prefix mostly waits for Wine: each is made in the background while other work runs.
# Its windows are made by Wine's null graphics driver, as there is no display (the message box
# tests need windows); the setting takes effect once the prefix's Wine processes have ended.
fresh_prefix() {
  {
    cmake --build "$1" --target fresh_wine_prefix &&
      env -u DISPLAY WINEPREFIX="$PWD/$1/wine-prefix" WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\Drivers' \
        /v Graphics /d null /f &&
      WINEPREFIX="$PWD/$1/wine-prefix" wineserver -w
  } >"$1/fresh_wine_prefix.log" 2>&1
}

build build-win64 MinGW-w64-x86_64
fresh_prefix build-win64 &
win64_prefix=$!
# The artwork generator that build-win64 built natively as its first stage serves build-win32 too.
build build-win32 MinGW-w64-i686 \
  -DVELUNOR_ARTWORK_TOOL="$PWD/build-win64/resources/artwork-native/artwork/velunor-artwork"
wait "$win64_prefix" || { cat build-win64/fresh_wine_prefix.log; exit 1; }
fresh_prefix build-win32 &
win32_prefix=$!
setup=$(scripts/windows-installer.sh "$linux_build" build-win64 build-win32 | tail -n 1)
ctest --test-dir build-win64 --output-on-failure -j2 --timeout 300
scripts/windows-installer-test.sh "$setup" build-win64 build-win32 "$linux_build"
wait "$win32_prefix" || { cat build-win32/fresh_wine_prefix.log; exit 1; }
ctest --test-dir build-win32 --output-on-failure -j2 --timeout 300
scripts/windows-installer-test.sh "$setup" build-win32 build-win64 "$linux_build"
scripts/windows-editor-test.sh "$linux_build" --installer "$setup" build-win64 build-win32
