#!/usr/bin/env bash
# The plug-in in a real host: Debian's Ardour 7, on its Dummy audio backend, in a temporary HOME,
# with the plug-in's folder as Ardour's LinuxVST path.
#   scripts/host-test.sh [BUILD-DIR]          (default: $BUILD_DIR, or build/)
# Ardour's own scanner accepts the built plug-in; an ardour7-lua session inserts it on a stereo
# track, records a take from the backend's noise inputs, sets "Process" on and saves the snapshot
# "unity" (0 dB), then sets "Trim" +6 dB and "Meter" RMSK (read back from Lua) and saves; the
# session's own values of "Process" and "Trim" are then changed by hand. New ardour7-lua processes
# reload a snapshot, one export each: the session as loaded ("Process" on and "Trim" +6 dB must
# come from the plug-in's chunk: the take exactly 6 dB louder), the session with "Process" set off
# and "unity" as loaded (the take bit for bit). Last, Ardour's GUI under Xvfb: the editor inside
# Ardour's window, the window following a strip that opens, and the keyboard left to Ardour's
# shortcuts (scripts/host-test/editor.sh). Logs and screenshots land in BUILD-DIR/host-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${BUILD_DIR:-build}}
if grep -q '^VELUNOR_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  echo "host test: skipped, $build_dir is a sanitizer build (Ardour cannot load an instrumented plug-in)"
  exit 0
fi
scripts/install-deps.sh ardour xdotool

bin=$(cd "$build_dir/bin" && pwd)
out=$(mkdir -p "$build_dir/host-test" && cd "$build_dir/host-test" && pwd)
rm -f "$out"/*
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
plugins=$work/vst
session=$work/velunor
exports=$work/export
mkdir -p "$HOME/.config/ardour7/export" "$plugins" "$exports"
# With its build's time: Ardour takes the scanner's record of a plug-in only when it is newer than
# the file by a whole second.
cp -p "$bin/QVXVelunor_x64.so" "$plugins/"
cp scripts/host-test/velunor-float.format scripts/host-test/velunor-float.preset "$HOME/.config/ardour7/export/"
failures=()

# ardour7-lua STEP PRODUCT SCRIPT ARGUMENT...: one Lua step in a process of its own, its log in
# OUT/STEP.log, what it reports shown. Ardour's headless tool dies now and then (SIGABRT or
# SIGSEGV, mostly as it exits after an export) with any LinuxVST in the session: a step that dies
# so runs once more, after PRODUCT (its session or export) is removed.
lua_step() {
  local step=$1 product=$2 script=$3 status attempt
  shift 3
  for attempt in 1 2; do
    rm -rf "$product"
    status=0
    timeout 300 ardour7-lua "scripts/host-test/$script" "$@" >"$out/$step.log" 2>&1 || status=$?
    sed -n 's/^host-test: /  /p; s/^Error: /  error: /p' "$out/$step.log"
    if [ "$status" -eq 134 ] || [ "$status" -eq 139 ]; then
      mv "$out/$step.log" "$out/$step-$attempt.log"
      echo "  ardour7-lua died with SIG$(kill -l $((status - 128))) ($out/$step-$attempt.log)"
      if [ "$attempt" -eq 1 ]; then
        echo "  (Ardour's headless tool does that now and then around exports with a LinuxVST loaded): once more"
        continue
      fi
    fi
    break
  done
  if [ "$status" -ne 0 ]; then
    [ "$status" -ne 124 ] || echo "  ardour7-lua did not finish in 300 s"
    failures+=("$step")
    return 1
  fi
}

echo "== Ardour's scanner (ardour-vst-scanner) on the plug-in"
scanner=/usr/lib/ardour7/ardour-vst-scanner
expected='name="QVX Velunor" .* n_inputs="2" n_outputs="2" .* can_process_replace="1" has_editor="1"'
if LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f "$plugins/QVXVelunor_x64.so" >"$out/scan.log" 2>&1 &&
  grep -h -o '<VST2Info [^>]*"' "$HOME"/.cache/ardour7/vst/*.v2i >"$work/scan" &&
  grep -q "$expected" "$work/scan"; then
  echo "  ok: $(cat "$work/scan")"
else
  echo "  FAILED: the scanner did not index the plug-in as a stereo effect with an editor ($out/scan.log)"
  failures+=(scan)
fi

echo "== an ardour7-lua session: a take recorded through the plug-in, parameters set from Lua, saved"
lua_step record "$session" record.lua "$session" velunor "$plugins" || true
takes=("$session"/interchange/velunor/audiofiles/*%L.wav "$session"/interchange/velunor/audiofiles/*%R.wav)
ids=$(sed -n 's/^host-test: ids: track \([0-9]*\) plug-in \([0-9]*\)$/P-\1-\2/p' "$out/record.log" 2>/dev/null || true)
if [ ! -f "${takes[0]}" ] || [ ! -f "${takes[1]}" ] || [ -z "$ids" ]; then
  echo "host test FAILED: no session with a take to go on with"
  exit 1
fi

echo "== the session's own values of \"Process\" and \"Trim\" changed by hand to off and 0 dB"
sed -i -E -e 's/(<Controllable name="Process" [^>]*value=")[^"]*"/\10"/' \
  -e 's/(<Controllable name="Trim" [^>]*value=")[^"]*"/\10.5"/' "$session/velunor.ardour"
grep -o '<Controllable name="\(Process\|Trim\)" [^>]*"' "$session/velunor.ardour" | sed 's/^/  /'

# export_step NAME SNAPSHOT CHECK WORD...: loads the session's snapshot in a new process, exports
# it as NAME.wav after the words of export.lua, and checks the file against the take.
export_step() {
  local name=$1 snapshot=$2 check=$3
  shift 3
  echo "== $snapshot.ardour reloaded and exported: $name"
  lua_step "export-$name" "$exports/$name.wav" export.lua "$session" "$snapshot" "$plugins" "$exports" "$name" \
    "$@" || true
  if [ -f "$exports/$name.wav" ]; then
    # shellcheck disable=SC2086
    "$bin/velunor_host_audio_check" "${takes[@]}" "$exports/$name.wav" $check | sed 's/^/  /' ||
      failures+=("$name: $check")
  else
    echo "  FAILED: no export"
    failures+=("$name: no export")
  fi
}
export_step as-loaded velunor "gain 6" expect:0=1 expect:1=0.65 expect:3=0.5
export_step process-off velunor same set:0=0
export_step process-on-0dB unity same expect:0=1 expect:1=0.5

echo "== the editor in Ardour's window (Xvfb)"
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/host-test/editor.sh "$session/velunor.ardour" "$plugins" "$ids" \
  "$bin" "$out" || failures+=(editor)
echo "  screenshots: $out/ardour-editor*.png"

if ((${#failures[@]})); then
  echo "host test FAILED in ${SECONDS}s: ${failures[*]}"
  exit 1
fi
echo "host test passed in ${SECONDS}s"
