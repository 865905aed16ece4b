# The dynamic symbol table of libQuorvel.so holds exactly the twelve exported
# functions and the five value-array helpers, and the library's own calls of
# these names are bound inside it: no dynamic relocation names one of them,
# so a host that defines, say, its own SysFreeString does not replace the
# engine's.
cmake_minimum_required(VERSION 3.25)

# The lines a tool prints about the library; a failed run ends the check.
function(library_report result tool)
  execute_process(COMMAND ${tool} ${ARGN} ${LIBRARY} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${tool} failed on ${LIBRARY}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# The toolchain's nm and readelf when the build names them.
if(NOT NM)
  set(NM nm)
endif()
if(NOT READELF)
  set(READELF readelf)
endif()

library_report(lines ${NM} -D --defined-only)
set(found "")
foreach(line ${lines})
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  list(APPEND found ${name})
endforeach()
list(SORT found)
set(expected StartJobHum ClQVEN GetRisQVEN ClIsotherm GetRisIsotherm ClRivalume GetRisRivalume
    ClVibralune GetRisVibralune FreeString COMPUTE_QVEN InitDLL
    VariantInit VariantClear SysAllocStringLen SysFreeString SysStringLen)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exported symbols differ:\n  found:    ${found}\n  expected: ${expected}")
endif()

library_report(lines ${READELF} -rW)
set(bound_outside "")
foreach(line ${lines})
  # Offset, info, type, symbol value, then "name + addend".
  if(line MATCHES "^[0-9a-fA-F]+ +[0-9a-fA-F]+ +([A-Za-z0-9_]+) +[0-9a-fA-F]+ +([^ @]+)")
    if(CMAKE_MATCH_2 IN_LIST expected)
      list(APPEND bound_outside "${CMAKE_MATCH_2} (${CMAKE_MATCH_1})")
    endif()
  endif()
endforeach()
if(bound_outside)
  list(JOIN bound_outside "\n  " text)
  message(FATAL_ERROR "the library reaches its own functions through the dynamic linker:\n  ${text}")
endif()
