#!/usr/bin/env bash
# The plug-in's editor in Ardour's GUI, on the X display xvfb-run gives it (scripts/host-test.sh
# runs it with the session its Lua steps made):
#   editor.sh SESSION.ardour PLUGIN-FOLDER WINDOW-NAME BIN-DIR OUT-DIR
# WINDOW-NAME is the name Ardour keeps the plug-in's window under (P-ROUTE-ID-PLUGIN-ID). The
# session is saved with that window open, so Ardour opens it with the session; the editor must sit
# inside it, and Ardour's window must follow when the editor grows by a strip. Then the keyboard:
# Space must roll the transport after a click on a meter face, typing into the trim field must set
# the trim, and Space must roll the transport again afterwards. Screenshots go to OUT-DIR.
set -euo pipefail
session_file=$1 plugins=$2 window_name=$3 bin=$4 out=$5
session=$(dirname "$session_file")
# The editor's size with its strips closed, and with the filters strip open.
closed=586x195 filters_open=586x235
failed=0
ok() { echo "  ok: $*"; }
fail() {
  echo "  FAILED: $*"
  failed=1
}

# Ardour has been run before (no first-run dialogs) and starts its Dummy backend, with the noise
# inputs the take was recorded from, without asking.
config=$HOME/.config/ardour7
mkdir -p "$config"
touch "$config/.a7"
cat >"$config/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="plugin-path-lxvst" value="$plugins"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Uniform White Noise"
               input-device="Uniform White Noise" output-device="Uniform White Noise"
               sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0"
               input-channels="0" output-channels="0" lm-input="" lm-output="" active="1"
               use-buffered-io="0" midi-option="No MIDI I/O" lru="1"/>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF
# The plug-in's window was open when the session was saved: Ardour opens it with the session.
open_window="<Extra><UI><Window name=\"$window_name\" visible=\"1\" x-off=\"20\" y-off=\"20\"/></UI></Extra>"
sed -i "s|^</Session>|  $open_window\n</Session>|" "$session_file"

ardour "$session_file" >"$out/ardour-gui.log" 2>&1 &
ardour_pid=$!
trap 'kill $ardour_pid 2>/dev/null || true; sleep 1; kill -9 $ardour_pid 2>/dev/null || true' EXIT

# size WINDOW: "WIDTHxHEIGHT" while the window is on the screen, nothing otherwise.
size() {
  xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} /IsViewable/ {v = 1} END {if (v) print w "x" h}'
}
# until_ok SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds, for at most SECONDS.
until_ok() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.2
  done
}
# The transport's position as Ardour saves it with the session (Ctrl+S, a shortcut itself).
saved_playhead() {
  rm -f "$session/instant.xml"
  xdotool key ctrl+s
  until_ok 10 test -s "$session/instant.xml" || return 1
  sleep 0.5
  grep -o ' playhead="[0-9]*"' "$session/instant.xml" | head -1 | tr -dc 0-9
}
# roll_for_a_second [SCREENSHOT]: Space, and Space again a second and a half later; the screenshot
# of Ardour's window is taken while the transport rolls.
roll_for_a_second() {
  xdotool key space
  sleep 1.5
  [ -z "${1:-}" ] || "$bin/velunor_host_window_shot" "$plugin_window" "$out/$1" || fail "no screenshot $1"
  xdotool key space
  sleep 0.5
}
editor_has_keyboard() { [ "$(xdotool getwindowfocus -f)" = "$((editor))" ]; }
click_editor() {
  xdotool mousemove --window "$editor" "$1" "$2" click 1
  sleep 0.5
}

plugin_window=$(timeout 120 xdotool search --sync --name "QVX Velunor" | head -1) || true
if [ -z "$plugin_window" ]; then
  fail "Ardour did not open the plug-in's window (log: $out/ardour-gui.log)"
  exit 1
fi
sleep 3
# The editor is the deepest window below Ardour's plug-in window.
editor=$(xwininfo -tree -id "$plugin_window" |
  awk '/^ *0x/ {d = match($0, /[^ ]/); if (d > best) {best = d; id = $1}} END {print id}')
host_size=$(size "$plugin_window")
if [ "$(size "$editor")" = "$closed" ]; then
  ok "the editor ($editor, $closed) shows inside Ardour's window ($host_size):" \
    "\"$(xdotool getwindowname "$plugin_window")\""
else
  fail "no editor of $closed inside Ardour's plug-in window:" \
    "$(xwininfo -tree -id "$plugin_window" | grep 0x | tr -s ' ')"
  exit 1
fi
"$bin/velunor_host_window_shot" "$plugin_window" "$out/ardour-editor.png" || fail "no screenshot ardour-editor.png"

# The filters strip opens with a click on its button: 40 pixels more, for the editor and Ardour.
click_editor 580 175
host_grown=${host_size%x*}x$((${host_size#*x} + 40))
grown() { [ "$(size "$editor")" = "$filters_open" ] && [ "$(size "$plugin_window")" = "$host_grown" ]; }
if until_ok 10 grown; then
  ok "a click opens the filters strip: the editor grows to $filters_open, Ardour's window follows to $host_grown"
else
  fail "the filters strip: the editor is $(size "$editor"), Ardour's window $(size "$plugin_window") (was $host_size)"
fi
"$bin/velunor_host_window_shot" "$plugin_window" "$out/ardour-editor-filters.png" ||
  fail "no screenshot ardour-editor-filters.png"

# The keyboard stays Ardour's after a click on a meter face.
click_editor 150 90
! editor_has_keyboard || fail "a click on a meter face took the keyboard from Ardour"
roll_for_a_second
first=$(saved_playhead || true)
if [ "${first:-0}" -gt 0 ]; then
  ok "after a click on a meter face, Space rolls the transport and Ctrl+S saves (playhead at $first)"
else
  fail "after a click on a meter face, Space and Ctrl+S do not reach Ardour (playhead ${first:-not saved})"
fi

# Typing into the trim field sets the trim; the keyboard is Ardour's again after Return.
click_editor 554 153
until_ok 5 editor_has_keyboard || fail "the trim field's edit box did not take the keyboard"
xdotool type --delay 80 -- "-3.5"
xdotool key Return
until_ok 5 eval '! editor_has_keyboard' || fail "the editor kept the keyboard after Return"
roll_for_a_second ardour-editor-trim.png
second=$(saved_playhead || true)
trim=$(grep -o '<Controllable name="Trim" [^>]*' "$session_file" | grep -o 'value="[^"]*"' | tr -dc '0-9.')
if awk -v t="${trim:-0}" 'BEGIN {exit !(t > 0.41245 && t < 0.41255)}'; then
  ok "\"-3.5\" typed into the trim field and Return: Ardour saves \"Trim\" as $trim (-3.5 dB)"
else
  fail "\"-3.5\" typed into the trim field: Ardour saves \"Trim\" as ${trim:-nothing}, not 0.4125 (-3.5 dB)"
fi
if [ "${second:-0}" -gt "${first:-0}" ]; then
  ok "after the edit, Space rolls the transport again (playhead at $second)"
else
  fail "after the edit, Space does not reach Ardour (playhead ${second:-not saved}, was ${first:-not saved})"
fi
exit $failed
