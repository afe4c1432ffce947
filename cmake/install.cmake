# SPDX-License-Identifier: MIT
# Install rules, in two components:
#   library  the grammar's library, its public headers and the CMake package
#            config (find_package(zorv_cli CONFIG) gives zorv::zorv_cli and
#            zorv::cmdline, the names the build tree's aliases also carry),
#            and the engine's package `cmdline` it depends on (src/cmdline);
#   program  the zorv executable, when it is built.
# so that `cmake --install build --component library` needs no program, and a
# package of the program carries nothing else.
#
# The grammar's headers go under include/zorv/ (include/zorv/cli/root.hpp,
# ...), and that folder is its consumers' include directory: they keep writing
# #include "cli/root.hpp" without generic folder names landing at the top of
# a system include folder. The engine's are in include/cmdline/.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(zorv_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zorv_cli)

install(TARGETS zorv_cli
  EXPORT zorv_cliTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorv COMPONENT library
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorv)

install(EXPORT zorv_cliTargets
  NAMESPACE zorv::
  FILE zorv_cliTargets.cmake
  DESTINATION ${zorv_cmake_dir}
  COMPONENT library)

configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/zorv_cliConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zorv_cliConfig.cmake
  INSTALL_DESTINATION ${zorv_cmake_dir})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/zorv_cliConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/zorv_cliConfig.cmake
  ${PROJECT_BINARY_DIR}/zorv_cliConfigVersion.cmake
  DESTINATION ${zorv_cmake_dir}
  COMPONENT library)

# The zorv program goes with its manual, reference and completion scripts in
# the `program` component: cmake/docs_and_package.cmake installs them all.
