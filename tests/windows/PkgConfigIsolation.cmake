# cmake -DTOOLCHAIN=... -P PkgConfigIsolation.cmake
# After the toolchain file, pkg-config finds none of the machine's Linux libraries: a cross build
# that asked for one would fail at configure time rather than link Linux code.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND pkg-config --exists cairo RESULT_VARIABLE host_result)
if(NOT host_result EQUAL 0)
  message(FATAL_ERROR "this machine's pkg-config does not know cairo: nothing to isolate from")
endif()
include(${TOOLCHAIN})
execute_process(COMMAND pkg-config --exists cairo RESULT_VARIABLE cross_result)
if(cross_result EQUAL 0)
  message(FATAL_ERROR "after ${TOOLCHAIN}, pkg-config still hands out the machine's cairo")
endif()
