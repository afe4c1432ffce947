# Builds the Debian package of the program from BUILD_DIR, checks its name,
# its control fields and its exact file list, then extracts it and runs the
# extracted zorv.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -P deb_test.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR WORK_DIR VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "deb_test: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")

function(run out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "deb_test: '${ARGN}' failed (${rc}):\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run(arch dpkg --print-architecture)
string(STRIP "${arch}" arch)
get_filename_component(cpack "${CMAKE_COMMAND}" DIRECTORY)
run(ignored "${cpack}/cpack" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}/out")

file(GLOB debs RELATIVE "${WORK_DIR}/out" "${WORK_DIR}/out/*.deb")
if(NOT debs STREQUAL "zorv_${VERSION}_${arch}.deb")
  message(FATAL_ERROR "deb_test: expected zorv_${VERSION}_${arch}.deb, cpack made '${debs}'")
endif()
set(deb "${WORK_DIR}/out/${debs}")

# Control fields: a static binary depends on nothing.
run(control dpkg-deb -f "${deb}")
foreach(field "Package: zorv" "Version: ${VERSION}" "Architecture: ${arch}" "Section: utils")
  string(FIND "${control}" "${field}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "deb_test: no '${field}' in the control file:\n${control}")
  endif()
endforeach()
foreach(field "Maintainer: [^\n]+" "Description: [^\n]+\n [^\n]+")
  if(NOT control MATCHES "(^|\n)${field}")
    message(FATAL_ERROR "deb_test: no ${field} in the control file:\n${control}")
  endif()
endforeach()
if(control MATCHES "(^|\n)(Pre-)?Depends:")
  message(FATAL_ERROR "deb_test: the static program has dependencies:\n${control}")
endif()

# Exactly the program component: nothing of the libraries or their headers.
run(listing dpkg-deb -c "${deb}")
string(REGEX REPLACE "[^\n]* \\./" "./" paths "${listing}")
string(STRIP "${paths}" paths)
set(expected "./usr/\n./usr/bin/\n./usr/bin/zorv")
if(NOT paths STREQUAL expected)
  message(FATAL_ERROR "deb_test: the package lists\n${paths}\nexpected\n${expected}")
endif()

run(ignored dpkg-deb -x "${deb}" "${WORK_DIR}/root")
run(version "${WORK_DIR}/root/usr/bin/zorv" --version)
if(NOT version STREQUAL "zorv ${VERSION}\n")
  message(FATAL_ERROR "deb_test: the extracted zorv --version printed '${version}'")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "deb_test: passed")
