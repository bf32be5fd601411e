-- ardour7-lua export.lua SESSION-FOLDER SNAPSHOT PLUGIN-FOLDER EXPORT-FOLDER EXPORT-NAME [WORD ...]
-- Loads the session's snapshot, checks and sets the plug-in's parameters as the words say, and
-- exports the session's range through the master bus as a 32-bit float WAV:
--   expect:INDEX=VALUE   the plug-in reports VALUE for parameter INDEX as loaded
--   set:INDEX=VALUE      sets it before the export, as automation from Lua would

local folder, snapshot, plugin_folder, export_folder, export_name = arg[1], arg[2], arg[3], arg[4], arg[5]
ARDOUR.config():set_plugin_path_lxvst(plugin_folder)
AudioEngine:set_backend("None (Dummy)", "", "")
assert(load_session(folder, snapshot), "Ardour could not load the session")
local plugin = Session:route_by_name("Velunor"):to_track():nth_plugin(0)
assert(not plugin:isnil(), "the plug-in is not on the track")

local wrong = {}
for i = 6, #arg do
  local kind, index, value = string.match(arg[i], "^(%a+):(%d+)=([%d.]+)$")
  index, value = tonumber(index), tonumber(value)
  if kind == "expect" then
    local loaded = ARDOUR.LuaAPI.get_processor_param(plugin, index, true)
    print(string.format("host-test: parameter %d as loaded: %g (saved as %g)", index, loaded, value))
    if math.abs(loaded - value) > 1e-6 then wrong[#wrong + 1] = index end
  elseif kind == "set" then
    assert(ARDOUR.LuaAPI.set_processor_param(plugin, index, value), "Ardour refused parameter " .. index)
  else
    error("bad word " .. arg[i])
  end
end
sleep(0.5)  -- what was set reaches the plug-in in the engine's next cycles

local export = Session:simple_export()
export:set_name(export_name)
export:set_folder(export_folder)
assert(export:set_preset("8d3f5b7e-2a61-4c1e-9b0d-5e7a3c9f1d24"), "Ardour does not know the export preset")
assert(export:run_export(), "the export failed")
close_session()
assert(#wrong == 0, "parameters not restored from the chunk: " .. table.concat(wrong, ", "))
