# SPDX-License-Identifier: MIT
# Run by CPack on its staging tree before packing: gzips every manual page,
# every changelog under share/doc and any other document there larger than
# 4 KiB (the reference), as Debian ships them, with no name or time stamp in
# the header so that the package is reproducible. The copyright file stays
# as it is.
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
