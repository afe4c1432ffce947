# zorv's manual page and command reference, generated from the grammar's
# definitions, and the Debian package of the program.
#
# The package holds the `program` component only. Anything else that belongs
# in it (shell completions, ...) needs no more than an install rule:
#   install(FILES <file> DESTINATION <dir> COMPONENT program)

include(GNUInstallDirs)

# ---- manual page and command reference --------------------------------------

add_executable(gen_docs ${PROJECT_SOURCE_DIR}/tools/gen_docs.cpp)
target_link_libraries(gen_docs PRIVATE zorv_cli)

# The page's date: today, or SOURCE_DATE_EPOCH for a reproducible build.
string(TIMESTAMP ZORV_MAN_DATE "%Y-%m-%d" UTC)
set(ZORV_MAN_PAGE ${PROJECT_BINARY_DIR}/man/zorv.1)

add_custom_command(OUTPUT ${ZORV_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND gen_docs --man ${ZORV_MAN_PAGE} --date ${ZORV_MAN_DATE}
  DEPENDS gen_docs
  COMMENT "Generating the manual page zorv.1"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${ZORV_MAN_PAGE})

# The committed reference is rewritten on request only; a test reports when
# it is stale.
add_custom_target(update_docs
  COMMAND gen_docs --markdown ${PROJECT_SOURCE_DIR}/docs/commands.md
  COMMENT "Writing docs/commands.md"
  VERBATIM)

install(FILES ${ZORV_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

# ---- Debian package -----------------------------------------------------------

set(ZORV_PACKAGE_MAINTAINER "zorv maintainers <maintainers@users.noreply.c-seed-c4f10405.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "command line of the zorv per-agent messaging tool")
# The summary above is the first line of the Description field; this, the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "zorv is driven by coding-agent sessions, plugins and hooks. This package
holds the zorv program, which parses the full zorv command line, and its
manual page.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zorv_<version>_<arch>.deb

# One package of the program component: the libraries and headers stay out.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

# A fully static zorv needs no other package; otherwise dpkg-shlibdeps finds
# what it does need.
if(ZORV_STATIC AND ZORV_FULL_STATIC_LINKS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# Debian ships manual pages compressed.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/compress_man_pages.cmake)

include(CPack)
