# The program imports exactly the engine host, the nineteen plugin libraries,
# the six system libraries and the C runtime.
#   cmake -DOBJDUMP=... -DPROGRAM=... -DPLUGINS="a.dll;b.dll" -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
set(imported)
foreach(line IN LISTS lines)
  string(REPLACE "DLL Name: " "" name "${line}")
  string(TOLOWER "${name}" name)
  list(APPEND imported ${name})
endforeach()
set(expected selvo_engine_host.dll ${PLUGINS}
  user32.dll kernel32.dll advapi32.dll dwmapi.dll ole32.dll shell32.dll msvcrt.dll)
list(SORT imported)
list(SORT expected)
if(NOT imported STREQUAL expected)
  message(FATAL_ERROR "imports differ\n  imported: ${imported}\n  expected: ${expected}")
endif()
list(LENGTH imported count)
message(STATUS "${count} imported libraries as expected")
