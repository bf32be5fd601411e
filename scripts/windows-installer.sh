#!/usr/bin/env bash
# Builds the Windows installer with NSIS: one program for both architectures, holding
# QVXVelunor_x64.dll, QVXVelunor.dll, the user manual with its pictures and the private font with
# its licence (installer/QVXVelunor.nsi says what it does with them).
#   scripts/windows-installer.sh [LINUX_BUILD_DIR [WIN64_BUILD_DIR WIN32_BUILD_DIR]]
# Defaults: build, build-win64, build-win32 (configured as the README shows; their DLLs and the
# Linux build's manual are brought up to date here). Writes build-installer/QVXVelunor_<version>_Windows.exe
# and prints its path as the last line of standard output (all else goes to standard error).
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build}
win64_build=${2:-build-win64}
win32_build=${3:-build-win32}
out_dir=$PWD/build-installer
# The private font, as scripts/install.sh installs it on Linux: free, and shipped by Debian.
readonly font_source=/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf
readonly font_licence_source=/usr/share/doc/fonts-liberation/copyright

scripts/install-deps.sh nsis >&2
version=$(sed -n 's/^project(QVXVelunor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "windows-installer.sh: no version in CMakeLists.txt" >&2; exit 1; }

for dir in "$linux_build" "$win64_build" "$win32_build"; do
  [ -f "$dir/CMakeCache.txt" ] || { echo "windows-installer.sh: $dir is not configured (see the README)" >&2; exit 1; }
done
{
  cmake --build "$linux_build" -j2 --target velunor_manual
  cmake --build "$win64_build" -j2 --target velunor_plugin
  cmake --build "$win32_build" -j2 --target velunor_plugin
} >&2

manual=$PWD/$linux_build/manual/QVX_Velunor_3.0.0_UserManual_EN.html
pictures_dir=$PWD/$linux_build/manual/QVXVelunor-manual
dll64=$PWD/$win64_build/bin/QVXVelunor_x64.dll
dll32=$PWD/$win32_build/bin/QVXVelunor.dll
for f in "$manual" "$dll64" "$dll32" "$font_source" "$font_licence_source"; do
  [ -f "$f" ] || { echo "windows-installer.sh: $f is missing" >&2; exit 1; }
done

# The manual's pictures by name, so that the uninstaller removes exactly those.
mkdir -p "$out_dir"
pictures=$out_dir/pictures.nsh
{
  echo '!macro InstallPictures'
  for f in "$pictures_dir"/*.png; do echo "  File \"$f\""; done
  echo '!macroend'
  echo '!macro RemovePictures'
  for f in "$pictures_dir"/*.png; do echo "  Delete \"\$INSTDIR\\QVXVelunor-manual\\$(basename "$f")\""; done
  echo '!macroend'
} >"$pictures"

# Not "Setup" or "Install" in the name: Windows would take those for an old installer and load
# compatibility shims into it (NSIS warns).
setup=$out_dir/QVXVelunor_${version}_Windows.exe
makensis -V2 -WX -DVERSION="$version" -DOUTFILE="$setup" -DDLL64="$dll64" -DDLL32="$dll32" \
  -DMANUAL="$manual" -DFONT="$font_source" -DFONT_LICENCE="$font_licence_source" -DPICTURES="$pictures" \
  installer/QVXVelunor.nsi >&2
echo "$setup"
