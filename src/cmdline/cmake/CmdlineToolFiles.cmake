# SPDX-License-Identifier: MIT
# cmdline_add_tool_files: the files that go with a program built on the
# engine, written at build time by the built program itself, so that they say
# what it parses: its manual page, its Markdown reference and its tab
# completion scripts, installed with the program where Debian's tools look for
# them, and optionally a Debian package of it that lintian accepts.
#
#   cmdline_add_tool_files(<target>
#     [NAME <program>]             the program's name (default: OUTPUT_NAME, else <target>)
#     [SECTION <n>]                the manual section (default 1)
#     [SHELLS <shell>...]          completion scripts of bash, zsh, fish (default: all three)
#     [NO_COMPLETION] [NO_MARKDOWN]
#     [COMPONENT <component>]      the install component (default: program)
#     [MAN_COMMAND <command>...]   a command that prints the page, instead of the program
#     [MARKDOWN_COMMAND <command>...]  likewise for the reference
#     [PACKAGE]                    a CPack Debian package of the component
#     [PACKAGE_NAME <name>] [VERSION <version>] [SUMMARY <line>] [DESCRIPTION <text>]
#     [MAINTAINER "<name> <email>"] [DEB_SECTION <section>] [HOMEPAGE <url>]
#     [COPYRIGHT <file>] [CHANGELOG <file>] [LINTIAN_OVERRIDES <file>])
#
# The program is run with NAME upper-cased, '-' as '_', as the variable prefix:
#   <NAME>_GENERATE=man       prints the manual page (dated by SOURCE_DATE_EPOCH)
#   <NAME>_GENERATE=markdown  prints the Markdown reference
#   <NAME>_COMPLETE=<shell>   prints that shell's completion script
# A command given as MAN_COMMAND or MARKDOWN_COMMAND (its first word may be a
# target) is run instead, with SOURCE_DATE_EPOCH set as well.
#
# The program itself is installed in the component, in the binary folder.
# A DESCRIPTION is wrapped for the package's control file (paragraphs are
# separated by a blank line); a SUMMARY must fit on one line of it.
#
# Sets in the caller's scope <target>_MAN_PAGE, <target>_MARKDOWN (unless
# NO_MARKDOWN), <target>_COMPLETION_SCRIPTS and <target>_MAN_DATE
# (YYYY-MM-DD); the target <target>_tool_files builds them all.
#
# The package holds the component and, in <component>_debian (left out of a
# plain `cmake --install --component <component>`), the Debian files:
# usr/share/doc/<package>/copyright, the changelog (generated from the version
# when CHANGELOG is not given) and a lintian override file. Binaries are
# stripped and manual pages and changelogs gzipped. A statically linked
# program gets no Depends and an override of lintian's static-binary tag.

include_guard(GLOBAL)
include(GNUInstallDirs)

# The date of the generated files: SOURCE_DATE_EPOCH when set (a reproducible
# build), else the start of today (UTC), so that configuring again the same
# day leaves the build steps, and so the files, as they are.
function(_cmdline_tool_files_epoch out_epoch)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${out_epoch} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
  else()
    string(TIMESTAMP epoch "%s" UTC)
    math(EXPR epoch "${epoch} / 86400 * 86400")
    set(${out_epoch} "${epoch}" PARENT_SCOPE)
  endif()
endfunction()

# Adds the build step that writes `output` from what `command` prints.
function(_cmdline_tool_files_step output what)
  set(run ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/cmdline_tool_files_run.cmake)
  # The program is the first word after `cmake -E env` and the assignments;
  # a target there is run from where it is built, and built first.
  set(command)
  set(depends)
  set(program_seen OFF)
  foreach(word IN LISTS ARGN)
    if(NOT program_seen AND NOT word STREQUAL CMAKE_COMMAND AND NOT word MATCHES "^(-E|env|[A-Za-z_][A-Za-z0-9_]*=.*)$")
      set(program_seen ON)
      if(TARGET ${word})
        list(APPEND depends ${word})
        set(word $<TARGET_FILE:${word}>)
      endif()
    endif()
    list(APPEND command ${word})
  endforeach()
  # One -D argument through the build tool: the list separators travel as
  # generator expressions.
  string(REPLACE ";" "$<SEMICOLON>" encoded "${command}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${encoded}" -DOUTPUT=${output} "-DWHAT=${what}"
            -P ${run}
    DEPENDS ${depends} ${run}
    COMMENT "Writing ${what}"
    VERBATIM)
endfunction()

function(cmdline_add_tool_files target)
  cmake_parse_arguments(PARSE_ARGV 1 arg
    "NO_COMPLETION;NO_MARKDOWN;PACKAGE"
    "NAME;SECTION;COMPONENT;PACKAGE_NAME;VERSION;SUMMARY;DESCRIPTION;MAINTAINER;DEB_SECTION;HOMEPAGE;COPYRIGHT;CHANGELOG;LINTIAN_OVERRIDES"
    "SHELLS;MAN_COMMAND;MARKDOWN_COMMAND")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cmdline_add_tool_files: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  # The install folders as the caller's project sees them (its own scope may
  # not have them).
  include(GNUInstallDirs)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "cmdline_add_tool_files: ${target} is not a target")
  endif()
  # The files describe a program, and a package of them without it is empty
  # of what it is for.
  get_target_property(target_type ${target} TYPE)
  if(NOT target_type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "cmdline_add_tool_files: ${target} is a ${target_type}, not a program: "
                        "its manual, completion and package describe the program that parses the command line")
  endif()
  if(NOT arg_NAME)
    get_target_property(arg_NAME ${target} OUTPUT_NAME)
    if(NOT arg_NAME)
      set(arg_NAME ${target})
    endif()
  endif()
  if(NOT arg_SECTION)
    set(arg_SECTION 1)
  endif()
  if(NOT arg_COMPONENT)
    set(arg_COMPONENT program)
  endif()
  if(NOT arg_SHELLS)
    set(arg_SHELLS bash zsh fish)
  endif()
  string(TOUPPER "${arg_NAME}" prefix)
  string(REPLACE "-" "_" prefix "${prefix}")

  _cmdline_tool_files_epoch(epoch)
  # string(TIMESTAMP) reads SOURCE_DATE_EPOCH: set for the dates below only.
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP date "%Y-%m-%d" UTC)
  set(env ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch})
  set(tool ${target})
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  set(files)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${arg_COMPONENT})

  # ---- manual page and reference ----
  set(page ${out}/man/${arg_NAME}.${arg_SECTION})
  if(arg_MAN_COMMAND)
    _cmdline_tool_files_step(${page} "the manual page ${arg_NAME}.${arg_SECTION}" ${env} ${arg_MAN_COMMAND})
  else()
    _cmdline_tool_files_step(${page} "the manual page ${arg_NAME}.${arg_SECTION}" ${env} ${prefix}_GENERATE=man ${tool})
  endif()
  list(APPEND files ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${arg_SECTION} COMPONENT ${arg_COMPONENT})
  set(${target}_MAN_PAGE ${page} PARENT_SCOPE)
  set(${target}_MAN_DATE ${date} PARENT_SCOPE)

  if(NOT arg_NO_MARKDOWN)
    set(markdown ${out}/doc/${arg_NAME}.md)
    if(arg_MARKDOWN_COMMAND)
      _cmdline_tool_files_step(${markdown} "the reference ${arg_NAME}.md" ${env} ${arg_MARKDOWN_COMMAND})
    else()
      _cmdline_tool_files_step(${markdown} "the reference ${arg_NAME}.md" ${env} ${prefix}_GENERATE=markdown ${tool})
    endif()
    list(APPEND files ${markdown})
    set(doc_name ${arg_PACKAGE_NAME})
    if(NOT doc_name)
      set(doc_name ${arg_NAME})
    endif()
    install(FILES ${markdown} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${doc_name} COMPONENT ${arg_COMPONENT})
    set(${target}_MARKDOWN ${markdown} PARENT_SCOPE)
  endif()

  # ---- completion scripts, where each shell looks for them on Debian ----
  set(scripts)
  if(NOT arg_NO_COMPLETION)
    foreach(shell IN LISTS arg_SHELLS)
      if(shell STREQUAL "bash")
        set(file_name ${arg_NAME})
        set(destination bash-completion/completions)
      elseif(shell STREQUAL "zsh")
        set(file_name _${arg_NAME})
        set(destination zsh/vendor-completions)
      elseif(shell STREQUAL "fish")
        set(file_name ${arg_NAME}.fish)
        set(destination fish/vendor_completions.d)
      else()
        message(FATAL_ERROR "cmdline_add_tool_files: no completion for the shell '${shell}'")
      endif()
      set(script ${out}/completion/${shell}/${file_name})
      _cmdline_tool_files_step(${script} "the ${shell} completion script of ${arg_NAME}"
                               ${env} ${prefix}_COMPLETE=${shell} ${tool})
      list(APPEND scripts ${script})
      install(FILES ${script} DESTINATION ${CMAKE_INSTALL_DATADIR}/${destination} COMPONENT ${arg_COMPONENT})
    endforeach()
  endif()
  list(APPEND files ${scripts})
  set(${target}_COMPLETION_SCRIPTS ${scripts} PARENT_SCOPE)
  add_custom_target(${target}_tool_files ALL DEPENDS ${files})

  if(arg_PACKAGE)
    _cmdline_tool_files_package(${target} ${arg_NAME} ${arg_COMPONENT})
  endif()
  if(saved_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  endif()
endfunction()

# `text` wrapped at `width` columns: paragraphs (separated by a blank line)
# keep apart, the lines within one are joined and broken between words.
function(_cmdline_tool_files_wrap out text width)
  # Semicolons would split the lists below: held as a mark until the end.
  string(REPLACE ";" "<cmdline-semicolon>" text "${text}")
  string(REGEX REPLACE "\n[ \t]*\n" ";" paragraphs "${text}")
  set(result "")
  foreach(paragraph IN LISTS paragraphs)
    string(REGEX REPLACE "[ \t\n]+" " " paragraph "${paragraph}")
    string(STRIP "${paragraph}" paragraph)
    if(paragraph STREQUAL "")
      continue()
    endif()
    string(REPLACE " " ";" words "${paragraph}")
    set(line "")
    set(lines "")
    foreach(word IN LISTS words)
      string(LENGTH "${line} ${word}" length)
      if(line STREQUAL "")
        set(line "${word}")
      elseif(length GREATER width)
        string(APPEND lines "${line}\n")
        set(line "${word}")
      else()
        string(APPEND line " ${word}")
      endif()
    endforeach()
    string(APPEND lines "${line}")
    if(result STREQUAL "")
      set(result "${lines}")
    else()
      string(APPEND result "\n\n${lines}")
    endif()
  endforeach()
  string(REPLACE "<cmdline-semicolon>" ";" result "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The CPack Debian package; reads the arg_ variables of the caller.
macro(_cmdline_tool_files_package target name component)
  if(NOT arg_PACKAGE_NAME)
    set(arg_PACKAGE_NAME ${name})
  endif()
  if(NOT arg_VERSION)
    set(arg_VERSION ${PROJECT_VERSION})
  endif()
  foreach(required VERSION SUMMARY MAINTAINER)
    if(NOT arg_${required})
      message(FATAL_ERROR "cmdline_add_tool_files: PACKAGE needs ${required}")
    endif()
  endforeach()
  if(NOT arg_DEB_SECTION)
    set(arg_DEB_SECTION utils)
  endif()
  # The control file's Description: the summary on its first line, which
  # lintian holds to 80 characters, and the long text in lines that fit
  # within 80 with the space that starts each.
  string(LENGTH "${arg_SUMMARY}" summary_length)
  if(summary_length GREATER 80 OR arg_SUMMARY MATCHES "\n")
    message(FATAL_ERROR "cmdline_add_tool_files: the SUMMARY is the package description's first line, of at "
                        "most 80 characters on one line; '${arg_SUMMARY}' has ${summary_length}")
  endif()
  if(arg_DESCRIPTION)
    _cmdline_tool_files_wrap(arg_DESCRIPTION "${arg_DESCRIPTION}" 78)
  endif()
  set(debian_component ${component}_debian)
  set(compress ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/compress_man_pages.cmake)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${arg_PACKAGE_NAME})
  set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian/${arg_PACKAGE_NAME})

  # A statically linked program: nothing to depend on, and lintian's tag
  # about it is expected.
  get_target_property(link_options ${target} LINK_OPTIONS)
  set(static OFF)
  if("-static" IN_LIST link_options)
    set(static ON)
  endif()

  # The copyright file: the one given, else a statement naming the
  # maintainer and no terms (the project states none).
  if(arg_COPYRIGHT)
    set(copyright ${arg_COPYRIGHT})
  else()
    set(copyright ${debian_dir}/copyright)
    string(TIMESTAMP year "%Y" UTC)
    file(WRITE ${copyright}
      "${arg_PACKAGE_NAME}\n\n"
      "Copyright ${year} ${arg_MAINTAINER}\n\n"
      "The sources state no license terms; ask the maintainers for them.\n")
  endif()
  install(FILES ${copyright} DESTINATION ${doc_dir} RENAME copyright COMPONENT ${debian_component})

  # The changelog: the one given, else one entry for this version.
  # A version without a Debian revision is a native package, whose changelog
  # is changelog.gz; otherwise changelog.Debian.gz.
  if(arg_VERSION MATCHES "-")
    set(changelog_name changelog.Debian)
  else()
    set(changelog_name changelog)
  endif()
  if(arg_CHANGELOG)
    set(changelog ${arg_CHANGELOG})
  else()
    set(changelog ${debian_dir}/changelog)
    string(TIMESTAMP when "%a, %d %b %Y %H:%M:%S +0000" UTC)
    file(WRITE ${changelog}
      "${arg_PACKAGE_NAME} (${arg_VERSION}) unstable; urgency=medium\n\n"
      "  * Release ${arg_VERSION}.\n\n"
      " -- ${arg_MAINTAINER}  ${when}\n")
  endif()
  install(FILES ${changelog} DESTINATION ${doc_dir} RENAME ${changelog_name} COMPONENT ${debian_component})

  set(overrides)
  if(static)
    string(APPEND overrides
      "# Linked statically on purpose: it starts faster, with no dynamic loader or relocations.\n"
      "${arg_PACKAGE_NAME}: statically-linked-binary [usr/bin/${name}]\n")
  endif()
  if(arg_LINTIAN_OVERRIDES)
    file(READ ${arg_LINTIAN_OVERRIDES} given)
    string(APPEND overrides "${given}")
  endif()
  if(overrides)
    file(WRITE ${debian_dir}/lintian-overrides "${overrides}")
    install(FILES ${debian_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME ${arg_PACKAGE_NAME} COMPONENT ${debian_component})
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME ${arg_PACKAGE_NAME})
  set(CPACK_PACKAGE_VERSION ${arg_VERSION})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${arg_SUMMARY}")
  if(arg_DESCRIPTION)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${arg_DESCRIPTION}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${arg_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION ${arg_DEB_SECTION})
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  if(arg_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${arg_HOMEPAGE})
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # <package>_<version>_<arch>.deb
  set(CPACK_STRIP_FILES ON)
  # One package of the component and its Debian files; nothing else of the
  # project (libraries, headers) goes in.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL ${component} ${debian_component})
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  if(static)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  # Debian ships manual pages and changelogs compressed.
  set(CPACK_PRE_BUILD_SCRIPTS ${compress})
  include(CPack)
endmacro()
