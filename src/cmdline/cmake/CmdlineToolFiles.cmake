# SPDX-License-Identifier: MIT
# cmdline_add_tool_files: the files that go with a program built on the
# engine, written at build time by the built program itself, so that they say
# what it parses: its manual page, its Markdown reference and its tab
# completion scripts, installed with the program where Debian's tools look for
# them, and optionally a Debian package of it that lintian accepts.
#
#   cmdline_add_tool_files(<target>
#     [NAME <root>]                the name its definition gives the root command
#                                  (default: the program's file name, OUTPUT_NAME else <target>)
#     [SECTION <n>]                the manual section (default 1)
#     [SHELLS <shell>...]          completion scripts of bash, zsh, fish (default: all three)
#     [NO_COMPLETION] [NO_MARKDOWN]
#     [SCHEMA]                     also its agent interface's JSON schema (see below)
#     [COMPONENT <component>]      the install component (default: program)
#     [MAN_COMMAND <command>...]   a command that prints the page, instead of the program
#     [MARKDOWN_COMMAND <command>...]  likewise for the reference
#     [PACKAGE]                    a CPack Debian package of the component
#     [PACKAGE_NAME <name>] [VERSION <version>] [SUMMARY <line>] [DESCRIPTION <text>]
#     [MAINTAINER "<name> <email>"] [DEB_SECTION <section>] [HOMEPAGE <url>]
#     [COPYRIGHT <file>] [CHANGELOG <file>] [LINTIAN_OVERRIDES <file>])
#
# The program is asked by the variables of its root's name, NAME upper-cased
# with '-' as '_', whatever its file is called:
#   <NAME>_GENERATE=man       prints the manual page (dated by SOURCE_DATE_EPOCH)
#   <NAME>_GENERATE=markdown  prints the Markdown reference
#   <NAME>_COMPLETE=<shell>   prints that shell's completion script
#   <NAME>_GENERATE=schema    prints the JSON schema of its calls (with SCHEMA),
#                             installed as share/doc/<package>/<NAME>.schema.json
# and the files are named after the root (<NAME>.1, <NAME>.md, _<NAME>, ...).
# What it prints must be the document asked for: a program that answers
# other variables (its root is named otherwise than NAME says) prints its
# ordinary output, and the build stops, saying so, rather than install that.
# A command given as MAN_COMMAND or MARKDOWN_COMMAND (its first word may be a
# target) is run instead, with SOURCE_DATE_EPOCH set as well.
#
# The program itself is installed in the component, in the binary folder.
# A package needs a SUMMARY, which must fit on one line of the control file,
# and a DESCRIPTION, wrapped for it (paragraphs are separated by a blank line).
#
# Sets in the caller's scope <target>_MAN_PAGE, <target>_MARKDOWN (unless
# NO_MARKDOWN), <target>_SCHEMA (with SCHEMA), <target>_COMPLETION_SCRIPTS and <target>_MAN_DATE
# (YYYY-MM-DD); the target <target>_tool_files builds them all.
#
# The package holds the component and, in <component>_debian (left out of a
# plain `cmake --install --component <component>`), the Debian files:
# usr/share/doc/<package>/copyright, the changelog (generated from the version
# when CHANGELOG is not given) and a lintian override file. Binaries are
# stripped and manual pages and changelogs gzipped. A statically linked
# program, however it was linked so, gets no Depends and an override of
# lintian's static-binary tag: both are decided from the staged binary.
# Whatever lintian would refuse stops the configure step, saying why: a
# package name, version, maintainer, summary, description, section or
# homepage Debian does not take, or a program whose file name is not its
# root's (its page and completion would name another command).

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

# Adds the build step that writes `output` from what `command` prints;
# `expect` is what it must print (see cmdline_tool_files_run.cmake), and
# `asked` how the program was asked, for the message when it does not.
function(_cmdline_tool_files_step output what expect asked)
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
            "-DEXPECT=${expect}" "-DASKED=${asked}" -P ${run}
    DEPENDS ${depends} ${run}
    COMMENT "Writing ${what}"
    VERBATIM)
endfunction()

function(cmdline_add_tool_files target)
  cmake_parse_arguments(PARSE_ARGV 1 arg
    "NO_COMPLETION;NO_MARKDOWN;PACKAGE;SCHEMA"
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
  # The program's file name, as it is installed.
  get_target_property(program_file ${target} RUNTIME_OUTPUT_NAME)
  if(NOT program_file)
    get_target_property(program_file ${target} OUTPUT_NAME)
  endif()
  if(NOT program_file)
    set(program_file ${target})
  endif()
  if(NOT arg_NAME)
    set(arg_NAME ${program_file})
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
    _cmdline_tool_files_step(${page} "the manual page ${arg_NAME}.${arg_SECTION}" man "MAN_COMMAND"
                             ${env} ${arg_MAN_COMMAND})
  else()
    _cmdline_tool_files_step(${page} "the manual page ${arg_NAME}.${arg_SECTION}" man
                             "${prefix}_GENERATE=man ${program_file}" ${env} ${prefix}_GENERATE=man ${tool})
  endif()
  list(APPEND files ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${arg_SECTION} COMPONENT ${arg_COMPONENT})
  set(${target}_MAN_PAGE ${page} PARENT_SCOPE)
  set(${target}_MAN_DATE ${date} PARENT_SCOPE)

  if(NOT arg_NO_MARKDOWN)
    set(markdown ${out}/doc/${arg_NAME}.md)
    if(arg_MARKDOWN_COMMAND)
      _cmdline_tool_files_step(${markdown} "the reference ${arg_NAME}.md" "" "MARKDOWN_COMMAND"
                               ${env} ${arg_MARKDOWN_COMMAND})
    else()
      _cmdline_tool_files_step(${markdown} "the reference ${arg_NAME}.md" "markdown:${arg_NAME}"
                               "${prefix}_GENERATE=markdown ${program_file}" ${env} ${prefix}_GENERATE=markdown ${tool})
    endif()
    list(APPEND files ${markdown})
    set(doc_name ${arg_PACKAGE_NAME})
    if(NOT doc_name)
      set(doc_name ${arg_NAME})
    endif()
    install(FILES ${markdown} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${doc_name} COMPONENT ${arg_COMPONENT})
    set(${target}_MARKDOWN ${markdown} PARENT_SCOPE)
  endif()

  # The schema of its JSON calls, for those who wire it to an agent without running it.
  if(arg_SCHEMA)
    set(schema ${out}/doc/${arg_NAME}.schema.json)
    _cmdline_tool_files_step(${schema} "the schema ${arg_NAME}.schema.json" "schema:${arg_NAME}"
                             "${prefix}_GENERATE=schema ${program_file}" ${env} ${prefix}_GENERATE=schema ${tool})
    list(APPEND files ${schema})
    set(schema_doc ${arg_PACKAGE_NAME})
    if(NOT schema_doc)
      set(schema_doc ${arg_NAME})
    endif()
    install(FILES ${schema} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${schema_doc} COMPONENT ${arg_COMPONENT})
    set(${target}_SCHEMA ${schema} PARENT_SCOPE)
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
      _cmdline_tool_files_step(${script} "the ${shell} completion script of ${arg_NAME}" "completion:${shell}:${arg_NAME}"
                               "${prefix}_COMPLETE=${shell} ${program_file}" ${env} ${prefix}_COMPLETE=${shell} ${tool})
      list(APPEND scripts ${script})
      install(FILES ${script} DESTINATION ${CMAKE_INSTALL_DATADIR}/${destination} COMPONENT ${arg_COMPONENT})
    endforeach()
  endif()
  list(APPEND files ${scripts})
  set(${target}_COMPLETION_SCRIPTS ${scripts} PARENT_SCOPE)
  add_custom_target(${target}_tool_files ALL DEPENDS ${files})

  if(arg_PACKAGE)
    _cmdline_tool_files_package(${target} ${arg_NAME} ${arg_COMPONENT} ${program_file})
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

# Stops the configure step with what lintian would say of the package.
function(_cmdline_tool_files_refuse)
  string(JOIN "" why ${ARGV})
  message(FATAL_ERROR "cmdline_add_tool_files: ${why}")
endfunction()

# What lintian would refuse in the package's fields, each refused here with
# its reason; reads the arg_ variables of the caller.
macro(_cmdline_tool_files_check_package name program_file)
  if(NOT arg_PACKAGE_NAME MATCHES "^[a-z0-9][a-z0-9+.-]+$")
    string(TOLOWER "${arg_PACKAGE_NAME}" lower)
    _cmdline_tool_files_refuse(
      "'${arg_PACKAGE_NAME}' is no Debian package name (at least two of lower-case letters, digits, '+', "
      "'-' and '.', led by a letter or digit): give PACKAGE_NAME, e.g. PACKAGE_NAME ${lower}")
  endif()
  if(NOT arg_VERSION MATCHES "^([0-9]+:)?[0-9][A-Za-z0-9.+~-]*$" OR arg_VERSION MATCHES "-$")
    _cmdline_tool_files_refuse(
      "'${arg_VERSION}' is no Debian version (a digit, then letters, digits, '.', '+', '~' and '-'; "
      "an epoch 'N:' before it may be): give VERSION")
  endif()
  if(NOT arg_MAINTAINER MATCHES "^[^<>@,\n]*[^<>@,\n ] <[^<>@ \n]+@[^<>@ \n]+>$")
    _cmdline_tool_files_refuse(
      "the MAINTAINER '${arg_MAINTAINER}' is not a name and an address, as in \"Greet Maintainers "
      "<greet@example.org>\": the package's Maintainer field needs both")
  endif()
  # The control file's Description: the summary on its first line, which
  # lintian holds to 80 characters, and the long text in lines that fit
  # within 80 with the space that starts each.
  string(LENGTH "${arg_SUMMARY}" summary_length)
  if(summary_length GREATER 80 OR arg_SUMMARY MATCHES "\n")
    _cmdline_tool_files_refuse("the SUMMARY is the package description's first line, of at "
                               "most 80 characters on one line; '${arg_SUMMARY}' has ${summary_length}")
  endif()
  string(TOLOWER "${arg_SUMMARY}" summary_lower)
  string(TOLOWER "${arg_PACKAGE_NAME}" package_lower)
  string(FIND "${summary_lower} " "${package_lower} " at)
  if(at EQUAL 0)
    _cmdline_tool_files_refuse("the SUMMARY '${arg_SUMMARY}' starts with the package's name, which the "
                               "package list shows before it already: say what it is, e.g. \"greets from the command line\"")
  endif()
  if(summary_lower MATCHES "^(a|an|the) ")
    _cmdline_tool_files_refuse("the SUMMARY '${arg_SUMMARY}' starts with an article: Debian's summaries do not")
  endif()
  string(STRIP "${arg_DESCRIPTION}" description)
  if(description STREQUAL "")
    _cmdline_tool_files_refuse("PACKAGE needs a DESCRIPTION: the package's long description, a paragraph or more "
                               "after the SUMMARY line")
  endif()
  string(REGEX REPLACE "[ \t\n]+" " " description_words "${description}")
  string(REGEX REPLACE "[ \t\n]+" " " summary_words "${arg_SUMMARY}")
  string(TOLOWER "${description_words}" description_words)
  string(TOLOWER "${summary_words}" summary_words)
  string(STRIP "${summary_words}" summary_words)
  string(REGEX REPLACE "[.]$" "" description_words "${description_words}")
  if(description_words STREQUAL summary_words)
    _cmdline_tool_files_refuse("the DESCRIPTION says no more than the SUMMARY: the long description adds to it")
  endif()
  # The sections of the Debian archive, as lintian knows them.
  set(deb_sections
    admin cli-mono comm database debian-installer debug devel doc editors education electronics embedded
    fonts games gnome gnu-r gnustep golang graphics hamradio haskell httpd interpreters introspection java
    javascript kde kernel libdevel libs lisp localization mail math metapackages misc net news ocaml
    oldlibs otherosfs perl php python ruby rust science shells sound tasks tex text utils vcs video web
    x11 xfce zope)
  string(REGEX REPLACE "^(contrib|non-free|non-free-firmware)/" "" section "${arg_DEB_SECTION}")
  if(NOT section IN_LIST deb_sections)
    _cmdline_tool_files_refuse("'${arg_DEB_SECTION}' is no section of the Debian archive (such as utils, devel, "
                               "net, text): give DEB_SECTION")
  endif()
  if(arg_HOMEPAGE AND NOT arg_HOMEPAGE MATCHES "^https?://[^ ]+$")
    _cmdline_tool_files_refuse("the HOMEPAGE '${arg_HOMEPAGE}' is no http:// or https:// address")
  endif()
  # The page and the completion scripts are the root's, named after it; a
  # program installed under another name would have neither.
  if(NOT "${program_file}" STREQUAL "${name}")
    _cmdline_tool_files_refuse(
      "the program's file is named ${program_file} but its root ${name}: the package would install "
      "bin/${program_file} with the page ${name}.${arg_SECTION} and completion for a command '${name}', which "
      "lintian refuses (binary-without-manpage). Name the file as the root (OUTPUT_NAME ${name}), or the root as the file")
  endif()
endmacro()

# The CPack Debian package; reads the arg_ variables of the caller.
macro(_cmdline_tool_files_package target name component program_file)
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
  _cmdline_tool_files_check_package(${name} ${program_file})
  _cmdline_tool_files_wrap(arg_DESCRIPTION "${arg_DESCRIPTION}" 78)
  set(debian_component ${component}_debian)
  set(compress ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/compress_man_pages.cmake)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${arg_PACKAGE_NAME})
  set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian/${arg_PACKAGE_NAME})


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

  # The lintian overrides given are installed as they are; the one for a
  # static program is added when the package is made, from the binary
  # itself, however it came to be linked so (LINK_OPTIONS,
  # target_link_libraries, the linker flags of the build).
  if(arg_LINTIAN_OVERRIDES)
    install(FILES ${arg_LINTIAN_OVERRIDES} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME ${arg_PACKAGE_NAME} COMPONENT ${debian_component})
  endif()
  set(CPACK_CMDLINE_PROGRAM ${CMAKE_INSTALL_BINDIR}/${name})
  set(CPACK_CMDLINE_OVERRIDES ${CMAKE_INSTALL_DATADIR}/lintian/overrides/${arg_PACKAGE_NAME})
  set(CPACK_CMDLINE_PACKAGE ${arg_PACKAGE_NAME})
  set(CPACK_CMDLINE_INSTALL_PREFIX /usr)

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
  # The dependencies of the libraries the program loads; CPack asks
  # dpkg-shlibdeps of dynamically linked binaries alone, so a static program
  # depends on nothing.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Debian ships manual pages and changelogs compressed; the static
  # program's override is written there too.
  set(CPACK_PRE_BUILD_SCRIPTS ${compress})
  include(CPack)
endmacro()
