#!/usr/bin/env bash
# The Windows editor end to end, under Xvfb and Wine's X11 driver, each architecture in a fresh
# Wine prefix of its own (not the null-driver prefixes of the unit tests): velunor-host.exe opens
# the DLL's editor in a Win32 window, plays the line-up tone through it in real time, clicks and
# types through SendInput, and saves the window. Checked: the needles move with the tone and stand
# on 0 VU; a click on the meter selector changes the meter; the settings opened and closed leave
# the front panel as it is when reached directly; "-3.5" and Return typed into the trim field's
# EDIT window set "Trim" to -3.5 dB; fifty editor cycles leave windows and GDI objects as they
# were; each meter and the VU settings look as the Linux editor's do in the same state (and the
# measure of that fails on pictures spoilt on purpose). Pictures and logs in WIN_BUILD/editor-test/.
#   scripts/windows-editor-test.sh LINUX_BUILD_DIR WIN_BUILD_DIR ...
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=$1
shift
# A display of our own, 24 bits deep, whatever the caller has. Wine's X11 driver loads the X
# extensions' libraries that Wine only recommends: the 64-bit ones as this machine has them (the
# 32-bit Wine runs the same checks without them).
if [ -z "${VELUNOR_EDITOR_TEST_XVFB:-}" ]; then
  scripts/install-deps.sh libxrender1 libxrandr2 libxi6 libxfixes3 libxcursor1 libxcomposite1 libxinerama1 \
    libxxf86vm1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env VELUNOR_EDITOR_TEST_XVFB=1 "$0" "$linux_build" "$@"
fi
# shellcheck source=scripts/windows-screenshots.sh
source scripts/windows-screenshots.sh
trap 'echo "FAILED: the command on line $LINENO of $0 failed"' ERR

# The prefixes are made in the background (mostly waiting for Wine) while the Linux side works.
declare -A prefix_job
for win in "$@"; do
  mkdir -p "$win/editor-test"
  fresh_x11_prefix "$win" >"$win/editor-test/prefix.log" 2>&1 &
  prefix_job[$win]=$!
done

# The Linux editor's pictures of the same states, and the program that compares pictures.
mkdir -p "$linux_build/editor-test-linux"
# Ninja prints compiler errors on standard output: kept in a log, shown when the build fails.
cmake --build "$linux_build" -j2 --target QVXVelunor_x64 velunor-host velunor_shot_compare \
  >"$linux_build/editor-test-linux/build.log" 2>&1 || { cat "$linux_build/editor-test-linux/build.log"; exit 1; }
compare=$linux_build/bin/velunor_shot_compare
linux_shots=$linux_build/editor-test-linux
# In the plug-in's first-run state, not the user's: no stored zoom or calibration, no desktop scale.
linux_settings=$(mktemp -d)
XDG_CONFIG_HOME=$linux_settings make_shots "$linux_shots" "" \
  env -u GDK_SCALE "$linux_build/bin/velunor-host" gui "$linux_build/bin/QVXVelunor_x64.so"
rm -rf "$linux_settings"

failed=0
# expect STATUS WHAT COMMAND...: the command must end with STATUS; its output is shown indented.
expect() {
  local want=$1 what=$2 output status=0
  shift 2
  output=$("$@" 2>&1) || status=$?
  if ((status == want)); then echo "  ok: $what"; else
    echo "  FAILED: $what (exit status $status)"
    failed=1
  fi
  # shellcheck disable=SC2001  # every line of it
  [ -z "$output" ] || sed 's/^/      /' <<<"$output"
}
# check WHAT COMMAND...: the command succeeds. refuses WHAT COMMAND...: the command says no (1).
check() { expect 0 "$@"; }
refuses() { expect 1 "$@"; }
# Every "NAME BEFORE -> AFTER" line of --cycles the same before and after, and the GDI handle
# table counted (more than zero). Called through check.
# shellcheck disable=SC2317
handles_kept() {
  awk '/->/ {n++; if ($(NF-2) != $NF) bad = 1} /GDI handle table/ && $(NF-2) <= 0 {bad = 1}
       END {exit (n == 0 || bad)}' "$1"
}

for win in "$@"; do
  out=$win/editor-test
  dll=$(plugin_dll "$win")
  echo "The editor of ${dll##*/} under Wine's X11 driver:"
  wait "${prefix_job[$win]}" || { cat "$out/prefix.log"; exit 1; }
  make_shots "$out" "" host_gui "$win"
  host_gui "$win" --seconds 0.1 --screenshot "$out/rising.png" >/dev/null
  host_gui "$win" --seconds 2 --click 202,156@0.5 --screenshot "$out/selector.png" --print-parameters >"$out/selector.txt"
  host_gui "$win" --seconds 2 --param 3=0 --click 270,156@0.5 --click 350,150@1.2 --screenshot "$out/back-closed.png" >/dev/null
  host_gui "$win" --seconds 1.5 --param 0=1 --click 554,153@0.5 --enter "-3.5@0.9" --print-parameters >"$out/trim.txt"
  host_gui "$win" --seconds 0.5 --cycles 50 >"$out/cycles.txt"

  check "the tone moves the needles (0.1 s and 2 s into the tone)" "$compare" differ "$out/rising.png" "$out/vu.png" 12,18,515,116
  refuses "at 0.1 s the VU needle is still on its way" "$compare" needle "$out/rising.png"
  check "after 2 s the -18 dBFS tone holds the VU needle on 0 VU" "$compare" needle "$out/vu.png"
  check "a click on the meter selector's left arrow turns the VU meter into the PPM" grep "Meter: PPM" "$out/selector.txt"
  check "... and the window shows the PPM as when it is chosen directly" "$compare" same "$out/ppm.png" "$out/selector.png"
  check "the VU settings opened and closed: the front panel as when reached directly" \
    "$compare" same "$out/vu.png" "$out/back-closed.png"
  check "\"-3.5\" and Return typed into the trim field's EDIT window: Trim reads -3.5 dB" grep "Trim: -3.5dB" "$out/trim.txt"
  check "50 editor cycles in the same window: windows and GDI objects as before" handles_kept "$out/cycles.txt"
  sed 's/^/      /' "$out/cycles.txt"
  for shot in "${editor_shots[@]}"; do
    name=${shot%%:*}
    check "$name.png as on Linux (${shot#*:})" "$compare" same "$linux_shots/$name.png" "$out/$name.png"
  done
  for fault in shift bitmap text; do
    refuses "the comparison sees a spoilt picture (--break $fault)" "$compare" same "$linux_shots/vu.png" "$out/vu.png" --break "$fault"
  done
  WINEPREFIX="$PWD/$win/wine-x11-prefix" wineserver -w
done
exit "$failed"
