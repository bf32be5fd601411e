# What the two Windows toolchain files share. Each names its compilers (VELUNOR_MINGW_TRIPLE) and
# the Wine that runs its programs (VELUNOR_WINE_LOADER, VELUNOR_WINE_ARCH), then includes this file.
#
# Debian's MinGW-w64 compilers with the posix thread model: the win32 model has no std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${VELUNOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELUNOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELUNOR_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW-w64 tree only; programs (the build tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VELUNOR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not hand the host's Linux libraries (cairo, sndfile ...) to the Windows build:
# it searches the MinGW-w64 tree alone, where Debian ships none of them, so a folder of the build
# that needs one fails at configure time instead of "succeeding" with Linux flags.
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_FIND_ROOT_PATH})

# The architecture's own flags (VELUNOR_ARCH_FLAGS), and every aligned vector move assembled as an
# unaligned one: the Windows stack is only 16-byte aligned, so a 32- or 64-byte spill slot may not
# be (GCC spills with unaligned moves today; this makes sure of it for any other aligned move).
# Set, not appended: CMake reads a toolchain file more than once.
set(CMAKE_C_FLAGS_INIT "${VELUNOR_ARCH_FLAGS} -Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "${VELUNOR_ARCH_FLAGS} -Wa,-muse-unaligned-vector-move")
