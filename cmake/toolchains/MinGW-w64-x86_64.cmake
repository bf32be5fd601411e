# Windows x86-64 (QVXVelunor_x64.dll), cross-built with MinGW-w64:
#   cmake -S . -B build-win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/MinGW-w64-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELUNOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(VELUNOR_WINE_LOADER wine64)
set(VELUNOR_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake)
