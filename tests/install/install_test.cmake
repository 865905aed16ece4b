# Installs the build tree into a staging prefix, checks what is there, then
# builds and runs a small C program against it twice: with the flags of
# "pkg-config --cflags --libs quorvel" and through find_package(Quorvel);
# last it builds the installed examples as a project of their own against
# the prefix and runs them in the installed catalogue.
#   -DBUILD_DIR= -DSTAGING= -DSOURCE_DIR= -DC_COMPILER= -DGENERATOR= -DCTEST=
#   -DDOCDIR= (CMAKE_INSTALL_DOCDIR) -DWORKBENCH=ON|OFF
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(RUN_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${STAGING})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGING})

# Where GNUInstallDirs put the library.
file(GLOB_RECURSE pcs RELATIVE ${STAGING} ${STAGING}/*/quorvel.pc)
list(LENGTH pcs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one quorvel.pc, found: ${pcs}")
endif()
get_filename_component(libdir ${pcs} DIRECTORY)
get_filename_component(libdir ${libdir} DIRECTORY)

set(expected
  include/quorvel.h
  ${libdir}/libQuorvel.so
  ${libdir}/libQuorvel.so.1
  ${libdir}/cmake/Quorvel/QuorvelConfig.cmake
  ${libdir}/cmake/Quorvel/QuorvelConfigVersion.cmake
  ${libdir}/cmake/Quorvel/QuorvelTargets.cmake
  bin/quorvel-pricelist
  share/quorvel/catalogue/valve.csv
  share/quorvel/catalogue/datapr.dat
  share/quorvel/catalogue/JSONTemplate.txt
  ${DOCDIR}/reference.md
  ${DOCDIR}/examples/CMakeLists.txt
  ${DOCDIR}/examples/example_support.h
  ${DOCDIR}/examples/atomiser.c
  ${DOCDIR}/examples/distributor_json.c)
if(WORKBENCH)
  list(APPEND expected bin/Brumora)
endif()
foreach(f ${expected})
  if(NOT EXISTS ${STAGING}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Nothing of the test frameworks, the static engine libraries or the plain
# price list.
file(GLOB_RECURSE all RELATIVE ${STAGING} ${STAGING}/*)
foreach(f ${all})
  if(f MATCHES "gtest|gmock|GTest|benchmark|quorvel_engine|quorvel_platform|\\.a$|datapr-plain")
    message(FATAL_ERROR "installed but should not be: ${f}")
  endif()
endforeach()

# The SONAME carries the interface version; Brumora finds the library beside it.
find_program(OBJDUMP objdump REQUIRED)
run(${OBJDUMP} -p ${STAGING}/${libdir}/libQuorvel.so)
if(NOT RUN_OUTPUT MATCHES "SONAME +libQuorvel\\.so\\.1\n")
  message(FATAL_ERROR "libQuorvel.so has no SONAME libQuorvel.so.1:\n${RUN_OUTPUT}")
endif()
if(WORKBENCH)
  run(${OBJDUMP} -p ${STAGING}/bin/Brumora)
  if(NOT RUN_OUTPUT MATCHES "R(UN)?PATH +[^\n]*\\$ORIGIN/\\.\\./${libdir}")
    message(FATAL_ERROR "Brumora does not look for the library in ../${libdir}:\n${RUN_OUTPUT}")
  endif()
endif()

set(catalogue ${STAGING}/share/quorvel/catalogue)
set(work ${STAGING}-consumer)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# 1. pkg-config.
find_program(PKG_CONFIG pkg-config REQUIRED)
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${STAGING}/${libdir}/pkgconfig
  ${PKG_CONFIG} --cflags --libs quorvel)
string(STRIP "${RUN_OUTPUT}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${C_COMPILER} ${SOURCE_DIR}/tests/install/consumer.c ${flags} -o ${work}/consumer-pc)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${STAGING}/${libdir} ${work}/consumer-pc ${catalogue})
message(STATUS "pkg-config: ${RUN_OUTPUT}")

# 2. find_package.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install -B ${work}/cmake -G ${GENERATOR}
  -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${STAGING})
run(${CMAKE_COMMAND} --build ${work}/cmake)
run(${work}/cmake/consumer ${catalogue})
message(STATUS "find_package: ${RUN_OUTPUT}")

# 3. The installed examples, a project of their own: built against the
# prefix through find_package(Quorvel), and run by their tests in the
# installed catalogue.
run(${CMAKE_COMMAND} -S ${STAGING}/${DOCDIR}/examples -B ${work}/examples -G ${GENERATOR}
  -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${STAGING})
run(${CMAKE_COMMAND} --build ${work}/examples)
run(${CTEST} --test-dir ${work}/examples --output-on-failure --no-tests=error)
message(STATUS "examples: ${RUN_OUTPUT}")
