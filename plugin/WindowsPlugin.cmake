# The Windows plug-in: bin/QVXVelunor_x64.dll (x86-64) or bin/QVXVelunor.dll (i386), exporting
# VSTPluginMain and main (exports.def) and importing only Windows' own DLLs: the C++ runtime,
# libgcc and winpthread are linked in (cmake/WindowsBuild.cmake links everything statically).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(dll_name QVXVelunor_x64)
else()
  set(dll_name QVXVelunor)
endif()
add_library(velunor_plugin MODULE VstEntry.cpp WindowsEntry.cpp exports.def)
set_target_properties(velunor_plugin PROPERTIES PREFIX "" OUTPUT_NAME ${dll_name})
target_link_libraries(velunor_plugin PRIVATE
  velunor_effect velunor_editor velunor_platform_settings velunor_platform_gui velunor_dll_entry velunor_resources)
velunor_layer(velunor_plugin plugin)
target_link_options(velunor_plugin PRIVATE -Wl,--no-undefined)
