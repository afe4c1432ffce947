# Run by CPack on its staging tree before packing: gzips every manual page,
# with no name or time stamp in the header so that the package is reproducible.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/*")
foreach(page IN LISTS pages)
  if(page MATCHES "/man[1-9]/[^/]+\\.[1-9]$")
    execute_process(COMMAND gzip -9 -n -f "${page}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "could not compress ${page}")
    endif()
  endif()
endforeach()
