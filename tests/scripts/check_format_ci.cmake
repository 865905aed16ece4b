# scripts/check-format.sh without clang-format 14: on a developer's machine
# the check is skipped with status 0; under CI (CI set) it fails, since a
# skipped check would count as a passed one.  Two machines: one whose
# clang-format is another version (a stand-in that reports 15), one
# without any.  Needs SOURCE_DIR and WORK_DIR.
cmake_minimum_required(VERSION 3.25)
set(bin_other ${WORK_DIR}/other)
set(bin_none ${WORK_DIR}/none)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${bin_other} ${bin_none})
file(WRITE ${bin_other}/clang-format "#!/bin/sh\necho 'Debian clang-format version 15.0.7'\n")
file(CHMOD ${bin_other}/clang-format PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# What the script needs before it looks at the sources, and nothing else.
foreach(tool dirname sed)
  find_program(path_${tool} ${tool} REQUIRED)
  foreach(bin ${bin_other} ${bin_none})
    file(CREATE_LINK ${path_${tool}} ${bin}/${tool} SYMBOLIC)
  endforeach()
endforeach()
find_program(bash bash REQUIRED)
find_program(env env REQUIRED)

# machine | CI value ("" = unset) | argument | status wanted | text wanted
# on stderr
set(cases
  "other|||0|clang-format version 15.0.7 is installed, so the check is skipped"
  "other|true||1|clang-format version 15.0.7 is installed, so the check cannot run, and under CI (CI=true) that fails"
  "none|||0|clang-format is not installed, so the check is skipped"
  "none|true||1|clang-format is not installed, so the check cannot run, and under CI (CI=true) that fails"
  "other||--fix|1|so nothing is laid out"
  "none|true|--fix|1|so nothing is laid out")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(LENGTH fields count)
  if(count EQUAL 5)
    list(GET fields 0 machine)
    list(GET fields 1 ci)
    list(GET fields 2 argument)
    list(GET fields 3 wanted)
    list(GET fields 4 text)
  else()
    message(FATAL_ERROR "bad case ${case}")
  endif()
  if(ci STREQUAL "")
    set(ci_setting -u CI)
  else()
    set(ci_setting CI=${ci})
  endif()
  execute_process(
    COMMAND ${env} ${ci_setting} PATH=${WORK_DIR}/${machine} ${bash} ${SOURCE_DIR}/scripts/check-format.sh ${argument}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc STREQUAL wanted)
    message(FATAL_ERROR "${case}: status ${rc}, wanted ${wanted}\n${out}\n${err}")
  endif()
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${case}: \"${text}\" is not said:\n${out}\n${err}")
  endif()
  message(STATUS "${case}: status ${rc}")
endforeach()
