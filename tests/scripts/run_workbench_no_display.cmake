# Runs scripts/run-workbench.sh without a display on the existing build (it
# builds nothing then): it must end on its own with status 0, run every
# example program with its results printed, and say that the workbench
# needs a display and how to start it.
execute_process(
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY bash ${SOURCE_DIR}/scripts/run-workbench.sh --no-build ${BUILD_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "run-workbench.sh without a display ended with ${rc}\n${out}\n${err}")
endif()
file(GLOB examples RELATIVE ${SOURCE_DIR}/examples ${SOURCE_DIR}/examples/*.c)
list(LENGTH examples count)
if(count EQUAL 0)
  message(FATAL_ERROR "no example sources in ${SOURCE_DIR}/examples")
endif()
foreach(example ${examples})
  # The heading of the example, then what it printed: the inputs it uses,
  # then the call's result.
  string(REGEX REPLACE "\\." "\\\\." pattern "${example}")
  if(NOT out MATCHES "\n== examples/${pattern}[^\n]*\ninputs: [^\n]*\n([^=\n][^\n]*\n)*[^\n]* returned [0-9]+")
    message(FATAL_ERROR "no results of examples/${example} in:\n${out}\n${err}")
  endif()
endforeach()
foreach(line "No display" "[n] is the slot of the result array" "The Brumora workbench is a desktop program and needs a display"
    "scripts/run-workbench.sh")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${line}\" is not said:\n${out}")
  endif()
endforeach()
# Run with --no-build, it proposes no build: with the workbench built, the
# command it suggests uses this build again.
if(EXISTS ${BUILD_DIR}/workbench/Brumora)
  string(FIND "${out}" "scripts/run-workbench.sh --no-build ${BUILD_DIR}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the hint does not use the existing build ${BUILD_DIR}:\n${out}")
  endif()
endif()
