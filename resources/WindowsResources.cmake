# The bitmaps of the Windows plug-in: drawn by the artwork generator, a program of the build
# machine, and compiled into the module through a resource script generated from resources.list
# (one "<id> PNG <file>" line per entry). resources/CMakeLists.txt has read the list into `pngs`
# and `script`.

# The first stage: the generator built natively from the same sources as the Linux build's, or
# one already built, when VELUNOR_ARTWORK_TOOL names it.
set(VELUNOR_ARTWORK_TOOL "" CACHE FILEPATH "velunor-artwork built for this machine (empty: built here first)")
if(VELUNOR_ARTWORK_TOOL)
  set(artwork_tool ${VELUNOR_ARTWORK_TOOL})
  set(artwork_target ${VELUNOR_ARTWORK_TOOL})
else()
  include(ExternalProject)
  set(native_dir ${CMAKE_CURRENT_BINARY_DIR}/artwork-native)
  set(artwork_tool ${native_dir}/artwork/velunor-artwork)
  set(artwork_target velunor_artwork_native)
  # No toolchain file is passed on, and pkg-config runs in the build's own environment: this
  # stage finds the machine's cairo and fontconfig. BUILD_ALWAYS lets its own build decide what
  # changed.
  ExternalProject_Add(velunor_artwork_native
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/artwork/native
    BINARY_DIR ${native_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELUNOR_WERROR=${VELUNOR_WERROR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${artwork_tool})
endif()

add_custom_command(
  OUTPUT ${pngs} ${contact_sheet}
  COMMAND ${artwork_tool} ${VELUNOR_RESOURCE_LIST} ${png_dir} ${contact_sheet}
  DEPENDS ${artwork_target} ${VELUNOR_RESOURCE_LIST}
  COMMENT "Drawing the bitmap resources"
  VERBATIM)

set(resource_script ${CMAKE_CURRENT_BINARY_DIR}/resources.rc)
file(CONFIGURE OUTPUT ${resource_script} CONTENT [=[
// Generated from resources/resources.list: every bitmap under its number, as a PNG resource.
@script@]=] @ONLY)

# An object library: a resource object defines no symbol, so the linker would leave it out of a
# static library. Whatever links this target directly (the DLL) gets the resources, and with
# velunor_platform_module the findResource(id) that reads them.
add_library(velunor_resources OBJECT ${resource_script} ${pngs})
set_source_files_properties(${resource_script} PROPERTIES OBJECT_DEPENDS "${pngs}")
target_link_libraries(velunor_resources PUBLIC velunor_platform_module)
