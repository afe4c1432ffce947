# SPDX-License-Identifier: MIT
# zorv's manual page, command reference and tab completion scripts, written
# at build time from the grammar's definitions, and the Debian package of the
# program: one call of the engine's cmdline_add_tool_files.
#
# The package holds the `program` component (and its Debian files). Anything
# else that belongs in it needs no more than an install rule:
#   install(FILES <file> DESTINATION <dir> COMPONENT program)

# Writes the committed reference (update_docs below) and, for the tests, the
# page, both from the definitions (tools/gen_docs.cpp); the built files come
# from zorv itself (ZORV_GENERATE), as they would for any tool on the engine.
add_executable(gen_docs ${PROJECT_SOURCE_DIR}/tools/gen_docs.cpp)
target_link_libraries(gen_docs PRIVATE zorv_cli)

set(ZORV_PACKAGE_MAINTAINER "zorv maintainers <maintainers@users.noreply.c-seed-c4f10405.example>"
    CACHE STRING "Maintainer field of the Debian package")

cmdline_add_tool_files(zorv
  PACKAGE
  SUMMARY "command line of the zorv per-agent messaging tool"
  # The summary above is the first line of the Description field; this, the rest.
  DESCRIPTION "zorv is driven by coding-agent sessions, plugins and hooks. This package
holds the zorv program, which parses the full zorv command line, and its
manual page."
  MAINTAINER "${ZORV_PACKAGE_MAINTAINER}"
  DEB_SECTION utils)
set(ZORV_MAN_PAGE ${zorv_MAN_PAGE})
set(ZORV_MAN_DATE ${zorv_MAN_DATE})

# The committed reference is rewritten on request only; a test reports when
# it is stale.
add_custom_target(update_docs
  COMMAND gen_docs --markdown ${PROJECT_SOURCE_DIR}/docs/commands.md
  COMMENT "Writing docs/commands.md"
  VERBATIM)
