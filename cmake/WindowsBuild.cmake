# The Windows build, cross-built with MinGW-w64 (a toolchain file of cmake/toolchains): the plug-in
# with its editor as a DLL, the tests of the audio core, of the view library drawn with GDI+, of the
# editor and of the DLL, which run under Wine, and velunor-host (info and gui) to show the editor in
# a window of its own.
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
add_subdirectory(strips)
add_subdirectory(presets)
add_subdirectory(meters)
add_subdirectory(effect)
add_subdirectory(platform)
add_subdirectory(resources)
add_subdirectory(gui)
add_subdirectory(controls)
add_subdirectory(views)
add_subdirectory(panels)
add_subdirectory(editor)
add_subdirectory(plugin)
add_subdirectory(tools)

if(VELUNOR_BUILD_TESTS)
  # Wine runs the test programs, in a prefix of this build's own (scripts/windows-test.sh makes
  # it afresh for every run) and without a display.
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(VELUNOR_WINE NAMES ${VELUNOR_WINE_LOADER} PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
    if(NOT VELUNOR_WINE)
      message(FATAL_ERROR "The tests run under Wine, and ${VELUNOR_WINE_LOADER} was not found: install Wine "
        "(scripts/windows-test.sh does), or configure with -DVELUNOR_BUILD_TESTS=OFF for the DLL alone.")
    endif()
    set(VELUNOR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX=${VELUNOR_WINE_PREFIX}
      WINEARCH=${VELUNOR_WINE_ARCH} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${VELUNOR_WINE})
    # cmake --build <dir> --target fresh_wine_prefix: the prefix made anew, before the tests run.
    add_custom_target(fresh_wine_prefix
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELUNOR_WINE_PREFIX}
      COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
      COMMENT "Making a fresh Wine prefix"
      VERBATIM)
  endif()

  # GoogleTest from Debian's sources, built by the cross compiler; its headers count as system
  # headers, as the installed ones do in the Linux build.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

  enable_testing()
  add_subdirectory(tests)
endif()
