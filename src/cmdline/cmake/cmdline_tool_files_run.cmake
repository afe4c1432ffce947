# SPDX-License-Identifier: MIT
# Runs one command of cmdline_add_tool_files at build time and keeps what it
# prints as a file: a tool's manual page, reference or completion script.
#
#   cmake -DCOMMAND=<command;args> -DOUTPUT=<file> -DWHAT=<description>
#         [-DEXPECT=<what>] [-DASKED=<how>] -P cmdline_tool_files_run.cmake
#
# EXPECT is what the output must be, so that a program's ordinary output is
# never kept as a document: "man" (a page: a .TH line first, comments aside),
# "markdown:<name>" (the reference, headed "# <name>"), "completion:<PREFIX>"
# (a script that calls back with <PREFIX>_COMPLETE), "schema:<name>" (a JSON
# schema whose x-cmdline names the tool). ASKED says how the
# program was asked, for the message.
cmake_minimum_required(VERSION 3.25)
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

set(is_document ON)
if(EXPECT STREQUAL "man")
  file(STRINGS "${OUTPUT}.part" first REGEX "^[.']" LIMIT_COUNT 8)
  list(FILTER first EXCLUDE REGEX "^[.'](\\\\\"|[ \t]*$)")
  if(NOT first)
    set(is_document OFF)
  else()
    list(GET first 0 first)
  endif()
  if(NOT first MATCHES "^[.']TH ")
    set(is_document OFF)
  endif()
elseif(EXPECT MATCHES "^markdown:(.*)$")
  set(heading "# ${CMAKE_MATCH_1}")
  file(STRINGS "${OUTPUT}.part" first LIMIT_COUNT 1)
  # The heading escapes what Markdown would take as markup in the name.
  string(REPLACE "\\" "" first "${first}")
  if(NOT first STREQUAL heading)
    set(is_document OFF)
  endif()
elseif(EXPECT MATCHES "^schema:(.*)$")
  set(name "${CMAKE_MATCH_1}")
  file(READ "${OUTPUT}.part" text)
  string(JSON tool ERROR_VARIABLE fault GET "${text}" "x-cmdline" "tool")
  if(fault OR NOT tool STREQUAL name)
    set(is_document OFF)
  endif()
elseif(EXPECT MATCHES "^completion:([a-z]+):(.*)$")
  # A script that registers completion for the command: "complete ... <name>"
  # (bash, fish) or "#compdef <name>" (zsh), the engine's or a tool's own.
  set(name "${CMAKE_MATCH_2}")
  if(CMAKE_MATCH_1 STREQUAL "zsh")
    file(STRINGS "${OUTPUT}.part" registers REGEX "^#compdef ")
  else()
    file(STRINGS "${OUTPUT}.part" registers REGEX "^[ \t]*complete ")
  endif()
  set(found OFF)
  foreach(line IN LISTS registers)
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    if(name IN_LIST words)
      set(found ON)
    endif()
  endforeach()
  if(NOT found)
    set(is_document OFF)
  endif()
endif()
if(NOT is_document)
  file(STRINGS "${OUTPUT}.part" printed LIMIT_COUNT 3)
  list(JOIN printed "\n  " printed)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR
    "could not write ${WHAT}: asked with ${ASKED}, the program printed something else:\n  ${printed}\n"
    "A program on the engine answers the variables of its root's name, whatever its file is called: "
    "give cmdline_add_tool_files NAME and the name its definition gives the root.")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
