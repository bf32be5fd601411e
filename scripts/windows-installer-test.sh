#!/usr/bin/env bash
# The Windows installer run silently under Wine, in the Wine prefix of a Windows test build (a
# 64-bit Windows for build-win64, a 32-bit one for build-win32): it installs the DLL of that
# Windows' architecture into the common VST2 folder, the manual, its pictures and the font into the
# program's folder, and "ManualPath"; its uninstaller then leaves the files and the plug-in's
# settings as they were before, with the meters' calibration kept.
#   scripts/windows-installer-test.sh SETUP.EXE WINDOWS_BUILD_DIR OTHER_WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]
# The installed files are compared with the builds' (the DLLs of both Windows builds, the manual of
# the Linux build). On the 64-bit Windows it also installs again over the first installation, with
# both DLLs in folders of its own choosing; on the 32-bit one the uninstaller meets a "ManualPath"
# that names another installation, and keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
setup=$(realpath "${1:?the installer to test}")
build=${2:?the Windows build whose Wine prefix to use}
other_build=${3:?the other Windows build}
linux_build=${4:-build}
prefix=$PWD/$build/wine-prefix
drive=$prefix/drive_c
[ -d "$drive" ] || { echo "windows-installer-test.sh: no Wine prefix in $build (run its fresh_wine_prefix)" >&2; exit 1; }

readonly settings_key='HKCU\Software\Vantorell\QVXVELUNOR300'
readonly uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QVXVelunor'
readonly manual_name=QVX_Velunor_3.0.0_UserManual_EN.html
readonly program_folder='Program Files/Vantorell/QVX Velunor'
readonly program_folder_windows='C:\Program Files\Vantorell\QVX Velunor'
readonly manual_path="$program_folder_windows\\$manual_name"
readonly uninstaller="$program_folder_windows\\Uninstall QVX Velunor.exe"
readonly font_source=/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf

in_wine() {
  env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d' wine "$@"
}
# The uninstaller runs a copy of itself and returns at once: Wine is left to finish every program
# before anything is looked at.
in_wine_to_the_end() {
  in_wine "$@"
  WINEPREFIX="$prefix" wineserver -w
}
# The data of a registry value, or nothing when it is missing.
registry_value() {
  { in_wine reg query "$1" /v "$2" /reg:64 2>/dev/null || true; } | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# The files and folders of the machine (but the users' and Windows' own), and the plug-in's
# settings but ManualPath (checked on its own) with its uninstall entry.
files() { (cd "$drive" && find . -path ./users -prune -o -path ./windows -prune -o -print | sort); }
settings() {
  {
    in_wine reg query 'HKCU\Software\Vantorell' /s /reg:64 2>/dev/null || true
    in_wine reg query "$uninstall_key" /reg:64 2>/dev/null || true
  } | tr -d '\r' | { grep -v '^ *ManualPath ' || true; } | sort
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
same_file() { cmp -s "$1" "$2" || fail "$2 is not $1"; }
# The files an installation added since `before`, against the list expected (one per line).
expect_added() {
  local added
  added=$(comm -13 <(echo "$1") <(files))
  [ "$added" = "$(sort <<<"$2")" ] || fail "$3: the installation added
$added
instead of
$(sort <<<"$2")"
  echo "  added, as expected and byte for byte the builds' files:"
  grep -v '/QVXVelunor-manual/.' <<<"$added" | sed 's|^\.|    C:|; s|/|\\|g'
  echo "    and the manual's $(grep -c '/QVXVelunor-manual/.' <<<"$added") pictures in it"
}
# The plug-in's values in the registry, as `reg query` lists them.
show_settings() { grep -i '^ *[a-z0-9]* *REG_' <<<"$(settings)" | sed 's/^ */    /'; }

pictures=$(cd "$linux_build/manual/QVXVelunor-manual" && find . -maxdepth 1 -name '*.png' -printf '%f\n' | sort)
[ -n "$pictures" ] || fail "no pictures in $linux_build/manual"
# The program's folder as the installer fills it.
program_files() {
  printf '%s\n' "./Program Files/Vantorell" "./$program_folder" "./$program_folder/$manual_name" \
    "./$program_folder/QVXVelunor.qxf" "./$program_folder/QVXVelunor.qxf.copyright" \
    "./$program_folder/Uninstall QVX Velunor.exe" "./$program_folder/QVXVelunor-manual"
  while read -r picture; do echo "./$program_folder/QVXVelunor-manual/$picture"; done <<<"$pictures"
}
check_program_folder() {
  same_file "$linux_build/manual/$manual_name" "$drive/$program_folder/$manual_name"
  same_file "$font_source" "$drive/$program_folder/QVXVelunor.qxf"
  while read -r picture; do
    same_file "$linux_build/manual/QVXVelunor-manual/$picture" "$drive/$program_folder/QVXVelunor-manual/$picture"
  done <<<"$pictures"
  [ "$(registry_value "$settings_key" ManualPath)" = "$manual_path" ] ||
    fail "ManualPath is '$(registry_value "$settings_key" ManualPath)', not '$manual_path'"
  echo "  ManualPath = $manual_path; the other values of the plug-in and its uninstall entry:"
  show_settings
}

# The meters' calibration as the plug-in keeps it (0.75 as a float), beside what the tests left.
in_wine reg add "$settings_key" /v Avureference /t REG_BINARY /d 0000403f /f >/dev/null
files_before=$(files)
settings_before=$(settings)
grep -q 'Avureference *REG_BINARY *0000403F' <<<"$settings_before" || fail "the calibration was not written"
echo "before: $(wc -l <<<"$files_before") files and folders on C: (but users and windows); the plug-in's values:"
show_settings

if [ -d "$drive/windows/syswow64" ]; then
  echo "64-bit Windows: installing with the defaults"
  in_wine_to_the_end "$setup" /S
  expect_added "$files_before" "$(program_files; printf '%s\n' "./Program Files/Common Files/VST2" \
    "./Program Files/Common Files/VST2/QVXVelunor_x64.dll")" "by default"
  same_file "$build/bin/QVXVelunor_x64.dll" "$drive/Program Files/Common Files/VST2/QVXVelunor_x64.dll"
  check_program_folder

  # The earlier installation goes first, with the VST2 folder it made; the new one makes C:\Audio.
  echo "64-bit Windows: installing again, with both DLLs in folders of their own"
  in_wine_to_the_end "$setup" /S '/VST64=C:\Audio\VST64' '/VST32=C:\Audio\VST32'
  expect_added "$files_before" "$(program_files; printf '%s\n' ./Audio ./Audio/VST64 ./Audio/VST64/QVXVelunor_x64.dll \
    ./Audio/VST32 ./Audio/VST32/QVXVelunor.dll)" "again with /VST64 and /VST32"
  same_file "$build/bin/QVXVelunor_x64.dll" "$drive/Audio/VST64/QVXVelunor_x64.dll"
  same_file "$other_build/bin/QVXVelunor.dll" "$drive/Audio/VST32/QVXVelunor.dll"
  check_program_folder
  expected_manual_path=""
else
  echo "32-bit Windows: installing with the defaults"
  in_wine_to_the_end "$setup" /S
  expect_added "$files_before" "$(program_files; printf '%s\n' "./Program Files/Common Files/VST2" \
    "./Program Files/Common Files/VST2/QVXVelunor.dll")" "by default"
  same_file "$build/bin/QVXVelunor.dll" "$drive/Program Files/Common Files/VST2/QVXVelunor.dll"
  check_program_folder
  # Another installation of the manual took ManualPath since: it is not this one's to remove.
  expected_manual_path="D:\\Elsewhere\\$manual_name"
  in_wine reg add "$settings_key" /v ManualPath /t REG_SZ /d "$expected_manual_path" /f >/dev/null
fi

echo "uninstalling"
in_wine_to_the_end "$uninstaller" /S
[ "$(files)" = "$files_before" ] || fail "the uninstaller left or took
$(diff <(echo "$files_before") <(files))"
[ "$(registry_value "$settings_key" ManualPath)" = "$expected_manual_path" ] || fail "ManualPath after uninstalling"
[ "$(settings)" = "$settings_before" ] || fail "the settings changed:
$(diff <(echo "$settings_before") <(settings))"
echo "  after: the same $(wc -l <<<"$files_before") files and folders; ManualPath ${expected_manual_path:-gone}; the plug-in's values:"
show_settings
echo "installer under Wine ($build): installed, checked, uninstalled; the calibration stayed"
