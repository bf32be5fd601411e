# Windows i386 (QVXVelunor.dll), cross-built with MinGW-w64:
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/MinGW-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VELUNOR_MINGW_TRIPLE i686-w64-mingw32)
set(VELUNOR_WINE_LOADER wine)
set(VELUNOR_WINE_ARCH win32)

# The x86-64 instruction set in 32-bit mode, with SSE2 arithmetic as on x86-64: x87 code rounds
# through 80 bits and changes the trim's and the meters' results, and only with x86-64 as the base
# can the engines' block loops be inlined into their x86-64-v4 builds. Hosts call in with a stack
# aligned to 4 bytes, which SSE spills cannot rely on: every function realigns its own.
set(VELUNOR_ARCH_FLAGS "-march=x86-64 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake)
