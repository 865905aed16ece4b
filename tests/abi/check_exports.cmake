# The dynamic symbol table of libQuorvel.so holds exactly the twelve exported
# functions and the five value-array helpers, and the library's own calls of
# these names are bound inside it: no dynamic relocation names one of them,
# so a host that defines, say, its own SysFreeString does not replace the
# engine's.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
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

if(NOT READELF)
  set(READELF readelf)
endif()
execute_process(COMMAND ${READELF} -rW ${LIBRARY} OUTPUT_VARIABLE relocations RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${relocations}")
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
