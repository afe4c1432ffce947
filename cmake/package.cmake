# The Debian package of the program: `cpack -G DEB --config build/CPackConfig.cmake`
# makes zorv_<version>_<arch>.deb from the `program` component only (the
# executable, and whatever else that component installs). The libraries and
# headers (component `library`) are left out of it.

set(CPACK_PACKAGE_NAME zorv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "command-line front end of the zorv messaging grammar")
# The extended description, under the summary line.
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
    "zorv parses its command line with the complete zorv grammar (per-agent\nmessaging driven by coding-agent sessions, plugins and hooks) and prints\nthe command it understood, or an error with the usage and a hint.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME zorv)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # zorv_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(ZORV_DEB_MAINTAINER "zorv_cli maintainers <maintainers@zorv-cli.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORV_DEB_MAINTAINER}")
# A fully static zorv depends on nothing; otherwise let dpkg-shlibdeps work
# out what it needs.
if(ZORV_STATIC AND ZORV_FULL_STATIC_LINKS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
