#!/usr/bin/env bash
# The Windows editor end to end, under Xvfb and Wine's X11 driver, each architecture in a fresh
# Wine prefix of its own (not the null-driver prefixes of the unit tests): velunor-host.exe opens
# the DLL's editor in a Win32 window, plays the line-up tone through it in real time, clicks and
# types through SendInput, and saves the window. Checked: the needles move with the tone and stand
# on 0 VU; a click on the meter selector changes the meter; the settings opened and closed leave
# the front panel as it is when reached directly; "-3.5" and Return typed into the trim field's
# EDIT window set "Trim" to -3.5 dB; fifty editor cycles leave windows and GDI objects as they
# were; each meter and the VU settings look as the Linux editor's do in the same state (and the
# measure of that fails on pictures spoilt on purpose). Then what a user meets after running the
# installer (silently, in the same prefix; built by scripts/windows-installer.sh when SETUP.EXE is
# not given): the track name typed into the label strip drawn in the private font beside the
# manual, as on Linux, and not so before the installer; the manual button opening the installed
# manual through the shell's "open" (which reaches a probe that writes down the path it was given);
# and the message boxes for no "ManualPath", for one naming a file that is gone and for a manual
# with no program to open it, each with its exact text, closed with Return, the editor answering
# after. Pictures and logs in WIN_BUILD/editor-test/.
#   scripts/windows-editor-test.sh LINUX_BUILD_DIR [--installer SETUP.EXE] WIN_BUILD_DIR ...
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=$1
shift
setup=
if [ "${1:-}" = --installer ]; then
  setup=$(realpath "$2")
  shift 2
fi
# A display of our own, 24 bits deep, whatever the caller has; not reset when its last client
# leaves, which would turn away (now and then) the next program that connects as it resets. Wine's
# X11 driver loads the X extensions' libraries that Wine only recommends: the 64-bit ones as this
# machine has them (the 32-bit Wine runs the same checks without them).
if [ -z "${VELUNOR_EDITOR_TEST_XVFB:-}" ]; then
  scripts/install-deps.sh libxrender1 libxrandr2 libxi6 libxfixes3 libxcursor1 libxcomposite1 libxinerama1 \
    libxxf86vm1
  [ -n "$setup" ] || setup=$(scripts/windows-installer.sh "$linux_build" | tail -n 1)
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env VELUNOR_EDITOR_TEST_XVFB=1 "$0" "$linux_build" \
    --installer "$setup" "$@"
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
cmake --build "$linux_build" -j2 --target QVXVelunor_x64 velunor-host velunor-settings velunor_shot_compare \
  >"$linux_build/editor-test-linux/build.log" 2>&1 || { cat "$linux_build/editor-test-linux/build.log"; exit 1; }
compare=$linux_build/bin/velunor_shot_compare
linux_shots=$linux_build/editor-test-linux
# In the plug-in's first-run state, not the user's: no stored zoom or calibration, no desktop scale.
linux_settings=$(mktemp -d)
XDG_CONFIG_HOME=$linux_settings make_shots "$linux_shots" "" \
  env -u GDK_SCALE "$linux_build/bin/velunor-host" gui "$linux_build/bin/QVXVelunor_x64.so"
rm -rf "$linux_settings"
# The label strip on Linux with the private font beside a manual, as the Linux installation puts it,
# in settings of the test's own.
rm -rf "$linux_shots/config" "$linux_shots/no-config" "$linux_shots/manual"
mkdir -p "$linux_shots/manual"
cp /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf "$linux_shots/manual/QVXVelunor.qxf"
echo '<html></html>' >"$linux_shots/manual/manual.html"
XDG_CONFIG_HOME=$PWD/$linux_shots/config "$linux_build/bin/velunor-settings" set ManualPath "$PWD/$linux_shots/manual/manual.html"
label_strip 0.5
for font in with without; do
  config=$PWD/$linux_shots/config
  [ "$font" = with ] || config=$PWD/$linux_shots/no-config
  XDG_CONFIG_HOME=$config env -u GDK_SCALE "$linux_build/bin/velunor-host" gui "$linux_build/bin/QVXVelunor_x64.so" \
    --seconds 2 "${label_options[@]}" --screenshot "$linux_shots/label-$font-font.png" >/dev/null
done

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
# box_at FILE T CAPTION TEXT: the windows --list-windows listed at T hold a message box with exactly
# that caption and a static text exactly TEXT. no_box_at FILE T: no message box at T.
# shellcheck disable=SC2317
box_at() {
  awk -v at="windows at $2 s:" -v head="  #32770 \"$3\": " -v text="Static \"$4\"" '
    /^windows at / {listing = ($0 == at); next}
    listing && index($0, head) == 1 {
      n = split(substr($0, length(head) + 1), children, ", ")
      for (i = 1; i <= n; i++) if (children[i] == text) found = 1
    }
    END {exit !found}' "$1"
}
# shellcheck disable=SC2317
no_box_at() {
  awk -v at="windows at $2 s:" '/^windows at / {listing = ($0 == at); seen += listing; next}
    listing && /^  #32770 / {box = 1} END {exit (!seen || box)}' "$1"
}
# box_closed FILE CAPTION TEXT: the box of manual_steps was up at 1.2 s and gone at 2 s.
# shellcheck disable=SC2317
box_closed() {
  local status=0
  box_at "$1" 1.2 "$2" "$3" && no_box_at "$1" 2.0 || status=1
  grep '^  #32770 ' "$1"
  return "$status"
}
# named_in_chunk CHUNK: the state chunk holds the typed track name (bytes 4 to 43, zero-terminated).
# shellcheck disable=SC2317
named_in_chunk() { [ "$(tail -c +5 "$1" | head -c 40 | tr '\0' '\n' | head -n 1)" = "$track_name" ]; }
# opened_manual BUILD: the probe wrote down the installed manual (it may still be on its way).
# shellcheck disable=SC2317
opened_manual() {
  local record=$1/wine-x11-prefix/drive_c/opened-by-the-shell.txt opened
  for _ in $(seq 50); do
    [ -s "$record" ] && break
    sleep 0.1
  done
  opened=$(tr -d '\r' 2>/dev/null <"$record" || true)
  echo "the probe was asked to open: $opened"
  [ "$opened" = "$installed_manual" ]
}
# installed_gui BUILD ARGS...: velunor-host.exe gui with the DLL the installer put in the VST2 folder.
installed_gui() {
  local build=$1 dll
  shift
  dll=$(plugin_dll "$build")
  wine_x11 "$build" "$build/bin/velunor-host.exe" gui "C:\\Program Files\\Common Files\\VST2\\${dll##*/}" "$@" |
    tr -d '\r'
}
# The manual button (top right), a listing of the windows while its box would be up, Return (which
# the box takes, being in front), a listing after; then the label strip opened and a name typed,
# which shows the editor answering clicks and keys once the box is gone.
label_strip 2.2
readonly manual_steps=(--click "515,6@0.5" --list-windows @1.2 --enter @1.6 --list-windows @2 "${label_options[@]}")
readonly no_viewer_text="Make sure Acrobat Reader is installed" no_viewer_caption="Could not open manual file"
readonly cannot_open_text="Could not open user manual"
readonly installed_manual='C:\Program Files\Vantorell\QVX Velunor\QVX_Velunor_3.0.0_UserManual_EN.html'
# The shell's "open" for .html, in the test's prefix: a probe (Windows' own command interpreter)
# that writes down the document it was asked to open, in C:\opened-by-the-shell.txt.
probe_association() {
  cat <<'EOF'
REGEDIT4

[HKEY_CLASSES_ROOT\.html]
@="VelunorManualProbe"

[HKEY_CLASSES_ROOT\VelunorManualProbe\shell\open\command]
@="C:\\windows\\system32\\cmd.exe /c echo %1>C:\\opened-by-the-shell.txt"
EOF
}

# after_the_installer BUILD OUT: the manual button and the label strip in BUILD's X11 prefix, before
# the installer and after it (run silently there), with the plug-in it installed.
after_the_installer() {
  local win=$1 out=$2
  echo "  no \"ManualPath\" yet, then one naming a file that is gone, then after ${setup##*/} /S:"
  host_gui "$win" --seconds 3.5 "${manual_steps[@]}" --screenshot "$out/label-before-installer.png" \
    --save-chunk "$out/label-before-installer.chunk" >"$out/manual-unset.txt"
  wine_x11 "$win" reg add 'HKCU\Software\Vantorell\QVXVELUNOR300' /v ManualPath \
    /d 'C:\Gone\QVX_Velunor_3.0.0_UserManual_EN.html' /f >/dev/null
  host_gui "$win" --seconds 2.1 --click "515,6@0.5" --list-windows @1.2 --enter @1.6 --list-windows @2 >"$out/manual-gone.txt"
  wine_x11 "$win" "$setup" /S
  WINEPREFIX="$PWD/$win/wine-x11-prefix" wineserver -w
  installed_gui "$win" --seconds 3.5 "${manual_steps[@]}" --screenshot "$out/label.png" >"$out/manual-no-viewer.txt"
  probe_association >"$win/wine-x11-prefix/drive_c/probe.reg"
  wine_x11 "$win" regedit /S 'C:\probe.reg'
  rm -f "$win/wine-x11-prefix/drive_c/opened-by-the-shell.txt"
  installed_gui "$win" --seconds 1.5 --click "515,6@0.5" --list-windows @1.2 >"$out/manual-opened.txt"

  check "no ManualPath: the manual button shows \"$cannot_open_text\", no caption; Return closes it" \
    box_closed "$out/manual-unset.txt" "" "$cannot_open_text"
  check "... and the editor answers: the label strip opens and takes a typed track name" \
    named_in_chunk "$out/label-before-installer.chunk"
  check "... which without the private font is not drawn, as on Linux" \
    "$compare" same "$linux_shots/label-without-font.png" "$out/label-before-installer.png" --slack 1
  refuses "... and so differs from Linux's picture with the font" \
    "$compare" same "$linux_shots/label-with-font.png" "$out/label-before-installer.png" --slack 1
  check "ManualPath naming a file that is gone: \"$cannot_open_text\", closed with Return" \
    box_closed "$out/manual-gone.txt" "" "$cannot_open_text"
  check "installed: the track name in the private font beside the manual, as on Linux" \
    "$compare" same "$linux_shots/label-with-font.png" "$out/label.png" --slack 1
  check "installed, no program for .html: \"$no_viewer_text\" captioned \"$no_viewer_caption\", closed with Return" \
    box_closed "$out/manual-no-viewer.txt" "$no_viewer_caption" "$no_viewer_text"
  check "installed, .html opened by the probe: the shell's \"open\" is given the installed manual" opened_manual "$win"
  check "... and no message box" no_box_at "$out/manual-opened.txt" 1.2
  for fault in shift bitmap text; do
    refuses "the comparison with --slack 1 sees a spoilt picture too (--break $fault)" \
      "$compare" same "$linux_shots/label-with-font.png" "$out/label.png" --slack 1 --break "$fault"
  done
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

  # What a user of a 64-bit host meets after the installer (on 32-bit Windows the same code runs).
  [ "${dll##*/}" != QVXVelunor_x64.dll ] || after_the_installer "$win" "$out"
  WINEPREFIX="$PWD/$win/wine-x11-prefix" wineserver -w
done
exit "$failed"
