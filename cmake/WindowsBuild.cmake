# The Windows build, cross-built with MinGW-w64 (a toolchain file of cmake/toolchains): the audio
# plug-in as a DLL, and the tests of the audio core and of the DLL, which run under Wine. The
# editor (and with it gui/, views/, editor/) waits for the Windows user interface; tools/ stays
# on Linux.
if(NOT MINGW)
  message(FATAL_ERROR "The Windows build is cross-built with MinGW-w64: configure with "
    "-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/MinGW-w64-x86_64.cmake (or MinGW-w64-i686.cmake).")
endif()
enable_language(RC)

# Every binary carries its own C++ runtime, libgcc and winpthread: the DLL imports only Windows'
# own DLLs, and the test programs run under Wine as they are.
add_link_options(-static)
# No DWARF debug information: Windows debuggers do not read it, and it costs over a quarter of the
# compile time.
add_compile_options(-g0)
target_compile_definitions(velunor_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

add_subdirectory(core)
add_subdirectory(host)
# Only their audio halves are built: nothing the plug-in links needs the editor halves.
add_subdirectory(strips EXCLUDE_FROM_ALL)
add_subdirectory(presets EXCLUDE_FROM_ALL)
add_subdirectory(meters)
add_subdirectory(effect)
add_subdirectory(platform)
add_subdirectory(resources)
add_subdirectory(plugin)

