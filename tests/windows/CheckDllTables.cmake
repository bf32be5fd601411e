# cmake -DDLL=... -DOBJDUMP=... -P CheckDllTables.cmake
# The plug-in DLL exports VSTPluginMain and main and nothing else, and imports only DLLs that every
# Windows has: the C++ runtime, libgcc and winpthread are linked in. Prints both tables.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# "[Ordinal/Name Pointer] Table" lists the exported names, one "[   n] Name" line each.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]+\n)*" export_table "${dump}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" exports "${export_table}")
list(TRANSFORM exports REPLACE "^\t\\[ *[0-9]+\\] " "")
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
list(TRANSFORM imports REPLACE "^DLL Name: " "")
message(STATUS "${DLL}\n  exports: ${exports}\n  imports: ${imports}")

set(problems "")
if(NOT exports STREQUAL "VSTPluginMain;main")
  string(APPEND problems "exports are \"${exports}\", not exactly VSTPluginMain and main\n")
endif()
set(system_dlls kernel32.dll advapi32.dll msvcrt.dll user32.dll gdi32.dll gdiplus.dll shell32.dll ole32.dll shlwapi.dll)
foreach(dll IN LISTS imports)
  string(TOLOWER "${dll}" name)
  if(NOT name IN_LIST system_dlls)
    string(APPEND problems "imports ${dll}, which is not one of Windows' own DLLs\n")
  endif()
endforeach()
if(NOT imports)
  string(APPEND problems "no import table found\n")
endif()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
