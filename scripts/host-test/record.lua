-- ardour7-lua record.lua SESSION-FOLDER NAME PLUGIN-FOLDER
-- A new session on the Dummy backend: a stereo track with the plug-in, a take of a few seconds
-- recorded from the backend's noise inputs, and two snapshots: "unity" with "Process" on and
-- "Trim" at 0 dB, NAME with "Trim" at +6 dB and "Meter" set to RMSK from Lua. Prints the ids of
-- the track and of the plug-in.

local folder, name, plugin_folder = arg[1], arg[2], arg[3]
ARDOUR.config():set_plugin_path_lxvst(plugin_folder)
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Uniform White Noise")
assert(create_session(folder, name, 48000), "Ardour could not create the session")

local plugin = ARDOUR.LuaAPI.new_plugin(Session, "QVX Velunor", ARDOUR.PluginType.LXVST, "")
assert(not plugin:isnil(), "Ardour does not list the plug-in")
local track = Session:new_audio_track(2, 2, nil, 1, "Velunor", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "Ardour could not insert the plug-in")

track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record(false)
sleep(0.5)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
sleep(3)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep(1)
Session:disable_record(false, false)
track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
local takes = 0
for region in track:playlist():region_list():iter() do
  -- The take plays as it was recorded: no region fades.
  local audio = region:to_audioregion()
  audio:set_fade_in_active(false)
  audio:set_fade_out_active(false)
  takes = takes + 1
end
assert(takes == 1, "the take is missing")
-- The track monitors its disk even while the transport stands; otherwise its output fades in
-- from silence when an export starts the transport.
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk, PBD.GroupControlDisposition.NoGroup)
Session:cfg():set_auto_return(false)
sleep(0.5)  -- the monitoring choice takes effect in the engine's next cycles

local function set(index, value)
  assert(ARDOUR.LuaAPI.set_processor_param(plugin, index, value), "Ardour refused parameter " .. index)
end
set(0, 1)
set(1, 0.5)
Session:save_state("unity", false, false, false, false, false)
set(1, 0.65)
set(3, 0.5)
Session:save_state("", false, false, false, false, false)
print(string.format("host-test: ids: track %s plug-in %s", track:to_stateful():id():to_s(),
                    plugin:to_stateful():id():to_s()))

local meter = ARDOUR.LuaAPI.get_processor_param(plugin, 3, true)
print(string.format("host-test: \"Meter\" set to 0.5 (RMSK) from Lua reads back %g", meter))
assert(meter == 0.5, "\"Meter\" did not keep RMSK")
close_session()
