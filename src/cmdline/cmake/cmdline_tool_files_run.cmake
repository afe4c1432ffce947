# SPDX-License-Identifier: MIT
# Runs one command of cmdline_add_tool_files at build time and keeps what it
# prints as a file: a tool's manual page, reference or completion script.
#
#   cmake -DCOMMAND=<command;args> -DOUTPUT=<file> -DWHAT=<description> -P cmdline_tool_files_run.cmake
foreach(var COMMAND OUTPUT WHAT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "cmdline_tool_files_run: ${var} is not set")
  endif()
endforeach()
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND ${COMMAND} OUTPUT_FILE "${OUTPUT}.part" ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0)
  file(SIZE "${OUTPUT}.part" size)
endif()
if(NOT rc EQUAL 0 OR size EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "could not write ${WHAT}: '${COMMAND}' exited with ${rc}, printing nothing or:\n${err}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
