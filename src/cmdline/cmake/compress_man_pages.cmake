# SPDX-License-Identifier: MIT
# Run by CPack on its staging tree before packing: gzips every manual page,
# every changelog under share/doc and any other document there larger than
# 4 KiB (the reference), as Debian ships them, with no name or time stamp in
# the header so that the package is reproducible. The copyright file stays
# as it is.
#
# Then, for a package of cmdline_add_tool_files (CPACK_CMDLINE_PROGRAM set),
# adds lintian's override for a statically linked program, decided from the
# staged binary as lintian decides it (an executable, not position-independent,
# that loads no library), however it was linked so.
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  set(large_document OFF)
  if(file MATCHES "/share/doc/[^/]+/[^/]+$" AND NOT file MATCHES "/(copyright|[^/]+\\.gz)$")
    file(SIZE "${file}" size)
    if(size GREATER 4096)
      set(large_document ON)
    endif()
  endif()
  if(large_document OR file MATCHES "/share/man/man[1-9]/[^/]+\\.[1-9]$" OR
     file MATCHES "/share/doc/[^/]+/changelog(\\.Debian)?$")
    execute_process(COMMAND gzip -9 -n -f "${file}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "could not compress ${file}")
    endif()
  endif()
endforeach()

if(NOT CPACK_CMDLINE_PROGRAM)
  return()
endif()
set(program_path "${CPACK_CMDLINE_INSTALL_PREFIX}/${CPACK_CMDLINE_PROGRAM}")
string(REGEX REPLACE "^/" "" program_path "${program_path}")
set(program)
foreach(file IN LISTS staged)
  string(LENGTH "${file}" length)
  string(LENGTH "/${program_path}" tail)
  if(length GREATER tail)
    math(EXPR start "${length} - ${tail}")
    string(SUBSTRING "${file}" ${start} -1 ending)
    if(ending STREQUAL "/${program_path}")
      set(program "${file}")
      string(SUBSTRING "${file}" 0 ${start} staging_root)
      break()
    endif()
  endif()
endforeach()
if(NOT program)
  message(FATAL_ERROR "the package holds no ${program_path}")
endif()
find_program(readelf NAMES readelf REQUIRED)
execute_process(COMMAND ${readelf} -h -d "${program}" OUTPUT_VARIABLE elf RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  return()  # not an ELF file: nothing lintian would call static
endif()
if(elf MATCHES "Type:[ ]+EXEC" AND NOT elf MATCHES "\\(NEEDED\\)")
  set(overrides "${staging_root}/${CPACK_CMDLINE_INSTALL_PREFIX}/${CPACK_CMDLINE_OVERRIDES}")
  string(REPLACE "//" "/" overrides "${overrides}")
  get_filename_component(overrides_dir "${overrides}" DIRECTORY)
  file(MAKE_DIRECTORY "${overrides_dir}")
  set(given "")
  if(EXISTS "${overrides}")
    file(READ "${overrides}" given)
  endif()
  file(WRITE "${overrides}"
    "# Linked statically on purpose: it starts faster, with no dynamic loader or relocations.\n"
    "${CPACK_CMDLINE_PACKAGE}: statically-linked-binary [${program_path}]\n"
    "${given}")
endif()
