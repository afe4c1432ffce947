# SPDX-License-Identifier: MIT
# Install rules of the engine's package `cmdline`: the library, its public
# headers under include/cmdline/, the CMake package config with the
# CmdlineToolFiles module, and cmdline.pc for builds without CMake. Every
# file is in the component CMDLINE_INSTALL_COMPONENT.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(cmdline_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/cmdline)

install(TARGETS cmdline
  EXPORT cmdlineTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${CMDLINE_INSTALL_COMPONENT}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${CMDLINE_INSTALL_COMPONENT}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${CMDLINE_INSTALL_COMPONENT}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT ${CMDLINE_INSTALL_COMPONENT}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The TOML reader, where it was built (toml++ is compiled into it).
if(TARGET cmdline_config)
  install(TARGETS cmdline_config
    EXPORT cmdlineTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${CMDLINE_INSTALL_COMPONENT}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${CMDLINE_INSTALL_COMPONENT}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${CMDLINE_INSTALL_COMPONENT})
endif()

install(EXPORT cmdlineTargets
  NAMESPACE cmdline::
  FILE cmdlineTargets.cmake
  DESTINATION ${cmdline_cmake_dir}
  COMPONENT ${CMDLINE_INSTALL_COMPONENT})

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/cmdlineConfig.cmake.in
  ${PROJECT_BINARY_DIR}/cmdlineConfig.cmake
  INSTALL_DESTINATION ${cmdline_cmake_dir})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/cmdlineConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/cmdlineConfig.cmake
  ${PROJECT_BINARY_DIR}/cmdlineConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/CmdlineToolFiles.cmake
  ${CMAKE_CURRENT_LIST_DIR}/cmdline_tool_files_run.cmake
  ${CMAKE_CURRENT_LIST_DIR}/compress_man_pages.cmake
  DESTINATION ${cmdline_cmake_dir}
  COMPONENT ${CMDLINE_INSTALL_COMPONENT})

# pkg-config: the archive (or shared library) and the C++23 flag its headers
# need. The prefix is found from the file's own place, so that an install
# with `cmake --install --prefix` elsewhere stays right.
file(RELATIVE_PATH cmdline_pc_prefix "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" cmdline_pc_prefix "\${pcfiledir}/${cmdline_pc_prefix}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(cmdline_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  set(cmdline_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(cmdline_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(cmdline_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/cmdline.pc.in ${PROJECT_BINARY_DIR}/cmdline.pc @ONLY)
set(cmdline_pc_files ${PROJECT_BINARY_DIR}/cmdline.pc)
# The TOML reader's own file, which requires the engine's.
if(TARGET cmdline_config)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/cmdline-config.pc.in ${PROJECT_BINARY_DIR}/cmdline-config.pc @ONLY)
  list(APPEND cmdline_pc_files ${PROJECT_BINARY_DIR}/cmdline-config.pc)
endif()
install(FILES ${cmdline_pc_files}
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT ${CMDLINE_INSTALL_COMPONENT})
