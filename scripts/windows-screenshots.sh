#!/usr/bin/env bash
# The Windows editor's screenshots: velunor-host.exe shows the DLL's editor under Wine's X11
# driver (on a display of xvfb-run's when there is none) with the line-up tone playing, and saves
# each meter's front panel and the VU meter's settings, with the same options as the Linux
# screenshots of the README:
#   scripts/windows-screenshots.sh [OUT_DIR] [WINDOWS_BUILD_DIR]   # docs/ and build-win64/
# makes OUT_DIR/windows-vu.png, windows-rms.png, windows-ppm.png and windows-back-vu.png, and
# windows-label.png: the label strip with a track name typed into it, drawn in the private font,
# for which the installer (scripts/windows-installer.sh builds it) is run silently in the prefix
# first. The Windows build must be there (scripts/windows-test.sh makes it); the Wine prefix is made
# in WINDOWS_BUILD_DIR/wine-x11-prefix when it is missing. scripts/windows-editor-test.sh uses the
# functions below.
set -euo pipefail

# The shots, as NAME:OPTIONS of velunor-host gui.
editor_shots=(
  "vu:--seconds 2 --param 3=0"
  "rms:--seconds 2 --param 3=0.5"
  "ppm:--seconds 2 --param 3=1"
  "back-vu:--seconds 1.5 --param 3=0 --click 270,156@0.5"
)

# The label strip opened under the closed filters strip and a track name typed into its tape:
# label_strip FROM sets label_options to those options of velunor-host gui, starting FROM seconds
# in (the README's Linux picture docs/label.png is made with them from 0.5 s).
readonly track_name="Kick drum, room mics"
label_strip() {
  local tape name
  tape=$(awk -v t="$1" 'BEGIN { print t + 0.4 }')
  name=$(awk -v t="$1" 'BEGIN { print t + 0.8 }')
  label_options=(--click "580,188@$1" --click "270,200@$tape" --enter "$track_name@$name")
}

# The Wine that runs a build's programs (wine64 or wine), as its CMake cache names it.
wine_of() { sed -n 's/^VELUNOR_WINE:FILEPATH=//p' "$1/CMakeCache.txt"; }

# wine_x11 BUILD PROGRAM ARGS...: runs a Windows program of BUILD in its X11 prefix. Mono and Gecko
# are not wanted (their installers would ask).
wine_x11() {
  local build=$1
  shift
  WINEPREFIX="$PWD/$build/wine-x11-prefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' "$(wine_of "$build")" "$@"
}

# fresh_x11_prefix BUILD: a new Wine prefix for BUILD's windows on the X display.
fresh_x11_prefix() {
  rm -rf "${1:?}/wine-x11-prefix"
  wine_x11 "$1" wineboot --init
  WINEPREFIX="$PWD/$1/wine-x11-prefix" wineserver -w
}

# The plug-in DLL of a build: QVXVelunor_x64.dll or QVXVelunor.dll.
plugin_dll() { find "$1/bin" -maxdepth 1 -name 'QVXVelunor*.dll' | head -n 1; }

# host_gui BUILD ARGS...: velunor-host.exe gui with BUILD's plug-in DLL; its lines end as ours do.
host_gui() {
  local build=$1
  shift
  wine_x11 "$build" "$build/bin/velunor-host.exe" gui "$(plugin_dll "$build")" "$@" | tr -d '\r'
}

# make_shots OUT PREFIX HOST_COMMAND...: each shot as OUT/PREFIXNAME.png.
make_shots() {
  local out=$1 prefix=$2 shot
  shift 2
  for shot in "${editor_shots[@]}"; do
    # shellcheck disable=SC2086  # the options are words
    "$@" ${shot#*:} --screenshot "$out/$prefix${shot%%:*}.png" >/dev/null
  done
}

main() {
  cd "$(dirname "$0")/.."
  local out=${1:-docs} build=${2:-build-win64}
  if [ -z "${DISPLAY:-}" ]; then
    # Not reset between programs, which would now and then turn one away (as the editor test does).
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$out" "$build"
  fi
  [ -f "$build/bin/velunor-host.exe" ] || {
    echo "no $build/bin/velunor-host.exe: build Windows first (scripts/windows-test.sh)" >&2
    exit 1
  }
  [ -d "$build/wine-x11-prefix" ] || fresh_x11_prefix "$build" >/dev/null 2>&1
  mkdir -p "$out"
  make_shots "$out" windows- host_gui "$build"
  # The track name is drawn in the private font, which the installer puts beside the manual.
  local setup
  setup=$(find build-installer -maxdepth 1 -name 'QVXVelunor_*_Windows.exe' | head -n 1)
  [ -n "$setup" ] || {
    echo "no installer in build-installer/ for the label strip's font: run scripts/windows-installer.sh" >&2
    exit 1
  }
  wine_x11 "$build" "$setup" /S
  WINEPREFIX="$PWD/$build/wine-x11-prefix" wineserver -w
  label_strip 0.5
  host_gui "$build" --seconds 2 "${label_options[@]}" --screenshot "$out/windows-label.png" >/dev/null
  # Wine's own processes go before the display does.
  WINEPREFIX="$PWD/$build/wine-x11-prefix" wineserver -w
  ls "$out"/windows-*.png
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
