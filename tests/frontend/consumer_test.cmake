# SPDX-License-Identifier: MIT
# The package as other projects use it, in one of three modes:
#   find_package     configures the libraries alone (no program, no tests, no
#                    GoogleTest), installs BUILD_DIR's `library` component
#                    into a scratch prefix and builds the consumer project against it
#                    (a program, a shared library taking in the static
#                    archives, and each installed header alone);
#   add_subdirectory builds the consumer project with the source tree as a
#                    subdirectory (GoogleTest hidden as well);
#   program          installs the `program` component of BUILD_DIR alone and
#                    runs the installed zorv.
#
#   cmake -DMODE=... -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=...
#         -DCONSUMER_DIR=... -DGENERATOR=... -DCXX_COMPILER=... -DVERSION=...
#         [-DSHARED=ON|OFF] -P consumer_test.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var MODE SOURCE_DIR BUILD_DIR WORK_DIR CONSUMER_DIR GENERATOR CXX_COMPILER VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "consumer_test: ${var} is not set")
  endif()
endforeach()
if(NOT SHARED)
  set(SHARED OFF)
endif()

file(REMOVE_RECURSE "${WORK_DIR}")

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "consumer_test: '${ARGN}' failed (${rc}):\n${out}")
  endif()
endfunction()

# The files under `dir`, relative to it, sorted.
function(files_under dir out_var)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
  list(SORT files)
  set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

# Unoptimised: these builds check how the package is put together, and
# compile several times faster so.
set(configure_args -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DBUILD_SHARED_LIBS=${SHARED}
    # Neither way of using the libraries may need GoogleTest.
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

function(run_consumer exe)
  execute_process(COMMAND "${exe}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(expected "Setup { id: \"x\", mode: \"listen\" }\n${VERSION}\n")
  if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "consumer_test: consumer exited ${rc} with\n${out}${err}\nexpected\n${expected}")
  endif()
endfunction()

if(MODE STREQUAL "find_package")
  set(prefix "${WORK_DIR}/prefix")
  # The libraries configure alone, needing neither GoogleTest nor the
  # program; what they install is what BUILD_DIR built of the same sources,
  # so that is installed rather than built a second time.
  step(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/library" ${configure_args}
       -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_PROGRAM=OFF)
  step(${CMAKE_COMMAND} --install "${BUILD_DIR}" --component library --prefix "${prefix}")

  files_under("${prefix}" installed)
  foreach(expected include/zorv/cli/root.hpp include/zorv/cli/render.hpp
                   include/zorv/cli/version.hpp include/cmdline/parse/parser.hpp
                   lib/cmake/zorv_cli/zorv_cliConfig.cmake lib/cmake/cmdline/cmdlineConfig.cmake)
    if(NOT expected IN_LIST installed)
      message(FATAL_ERROR "consumer_test: ${expected} was not installed:\n${installed}")
    endif()
  endforeach()
  # Only libraries, the grammar's headers under include/zorv/, the engine's
  # under include/cmdline/, and the two packages' configs (the engine's with
  # its CMake module and pkg-config file); internal headers stay out (the
  # scan is public: completion drives it).
  foreach(file IN LISTS installed)
    if(NOT file MATCHES "^(include/zorv/cli/[a-z0-9_]+\\.hpp|include/cmdline/([a-z]+/)?[a-z0-9_]+\\.hpp|lib/(lib[a-z_]+\\.(a|so[.0-9]*)|cmake/zorv_cli/zorv_cli[A-Za-z-]+\\.cmake|cmake/cmdline/[A-Za-z_-]+\\.cmake|pkgconfig/cmdline(-config)?\\.pc))$"
       OR file MATCHES "/(command_set|unicode|suggest)\\.hpp$")
      message(FATAL_ERROR "consumer_test: unexpected file in the library component: ${file}")
    endif()
  endforeach()

  step(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/consumer" ${configure_args}
       -DCMAKE_PREFIX_PATH=${prefix})
  step(${CMAKE_COMMAND} --build "${WORK_DIR}/consumer")
  run_consumer("${WORK_DIR}/consumer/consumer")

elseif(MODE STREQUAL "add_subdirectory")
  step(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/consumer" ${configure_args}
       -DZORV_SOURCE_DIR=${SOURCE_DIR})
  step(${CMAKE_COMMAND} --build "${WORK_DIR}/consumer")
  run_consumer("${WORK_DIR}/consumer/consumer")

elseif(MODE STREQUAL "program")
  set(prefix "${WORK_DIR}/prefix")
  step(${CMAKE_COMMAND} --install "${BUILD_DIR}" --component program --prefix "${prefix}")
  files_under("${prefix}" installed)
  # The program, its manual page, its reference and its completion scripts, each where
  # Debian's tools look for them.
  set(expected bin/zorv share/bash-completion/completions/zorv share/fish/vendor_completions.d/zorv.fish
      share/doc/zorv/zorv.md share/man/man1/zorv.1 share/zsh/vendor-completions/_zorv)
  list(SORT expected)
  if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "consumer_test: the program component installed:\n${installed}\nexpected\n${expected}")
  endif()
  # Linked against shared libraries, the program runs with the library
  # component beside it (found through its install RPATH).
  if(SHARED)
    step(${CMAKE_COMMAND} --install "${BUILD_DIR}" --component library --prefix "${prefix}")
  endif()
  execute_process(COMMAND "${prefix}/bin/zorv" -V RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "zorv ${VERSION}\n")
    message(FATAL_ERROR "consumer_test: installed zorv -V gave ${rc}: ${out}")
  endif()

else()
  message(FATAL_ERROR "consumer_test: unknown MODE '${MODE}'")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "consumer_test: ${MODE} passed")
