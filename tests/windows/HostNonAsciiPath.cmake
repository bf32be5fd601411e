# cmake -DHOST=velunor-host.exe -DDLL=... -DEMULATOR=a|b|c -DOUT=folder -P HostNonAsciiPath.cmake
# velunor-host finds a plug-in by a relative path whose letters lie outside the ANSI code page, as
# a user's folder may: the words of its command line reach it as they were typed.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(folder "Ωμέγα 日本")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/${folder}")
file(COPY_FILE "${DLL}" "${OUT}/${folder}/plug-in.dll")
execute_process(COMMAND ${emulator} ${HOST} info "${folder}/plug-in.dll" WORKING_DIRECTORY "${OUT}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "effect name: +QVX Velunor")
  message(FATAL_ERROR "velunor-host info \"${folder}/plug-in.dll\": status ${status}\n${out}${err}")
endif()
