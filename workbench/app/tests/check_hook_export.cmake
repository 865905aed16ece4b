# Checks that the program exports QuorvelShowMessageBox in its dynamic symbol
# table and needs libQuorvel.so when it loads.
execute_process(COMMAND nm -D --defined-only ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
if(NOT symbols MATCHES "[ \t]T QuorvelShowMessageBox\n")
  message(FATAL_ERROR "QuorvelShowMessageBox is not exported by ${PROGRAM}")
endif()
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT dynamic MATCHES "NEEDED[^\n]*libQuorvel\\.so")
  message(FATAL_ERROR "${PROGRAM} does not need libQuorvel.so at load time")
endif()
