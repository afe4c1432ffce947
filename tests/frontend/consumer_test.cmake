# Installs the build tree into a scratch prefix, builds the consumer project
# against it and checks what the consumer prints.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=...
#         -DCXX_COMPILER=... -P consumer_test.cmake

foreach(var BUILD_DIR WORK_DIR CONSUMER_DIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "consumer_test: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "consumer_test: '${ARGN}' failed (${rc}):\n${out}")
  endif()
endfunction()

step(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
foreach(installed bin/zorv include/cmdline/parser.hpp include/cli/root.hpp
        share/bash-completion/completions/zorv share/zsh/vendor-completions/_zorv
        share/fish/vendor_completions.d/zorv.fish)
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "consumer_test: ${installed} was not installed")
  endif()
endforeach()

step(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
     -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
     -DCMAKE_PREFIX_PATH=${prefix})
step(${CMAKE_COMMAND} --build "${WORK_DIR}/build")

execute_process(COMMAND "${WORK_DIR}/build/consumer" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "Setup { id: \"x\", mode: \"listen\" }\n")
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "consumer_test: consumer exited ${rc} with\n${out}${err}\nexpected\n${expected}")
endif()

# The installed executable runs from the prefix too.
execute_process(COMMAND "${prefix}/bin/zorv" -V RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "zorv 1.11.10\n")
  message(FATAL_ERROR "consumer_test: installed zorv -V gave ${rc}: ${out}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "consumer_test: passed")
