# The dynamic symbol table of libQuorvel.so holds exactly the twelve exported
# functions and the five value-array helpers.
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
