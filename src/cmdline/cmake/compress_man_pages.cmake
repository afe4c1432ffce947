# Run by CPack on its staging tree before packing: gzips every manual page and
# every changelog under share/doc, with no name or time stamp in the header so
# that the package is reproducible.
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(file MATCHES "/share/man/man[1-9]/[^/]+\\.[1-9]$" OR file MATCHES "/share/doc/[^/]+/changelog(\\.Debian)?$")
    execute_process(COMMAND gzip -9 -n -f "${file}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "could not compress ${file}")
    endif()
  endif()
endforeach()
