# The tab-completion scripts of bash, zsh and fish, written at build time by
# the built zorv itself (so they are what `ZORV_COMPLETE=<shell> zorv`
# prints) and installed where each shell looks for them on Debian.
#
# In script mode it writes one of them:
#   cmake -DZORV=<exe> -DSHELL_NAME=<shell> -DOUTPUT=<file> -P completion.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ZORV_COMPLETE=${SHELL_NAME} ${ZORV}
    OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "zorv could not print the ${SHELL_NAME} completion script (${rc})")
  endif()
  return()
endif()

include(GNUInstallDirs)

set(zorv_completion_dir ${PROJECT_BINARY_DIR}/completion)
set(zorv_completion_bash zorv bash-completion/completions)
set(zorv_completion_zsh _zorv zsh/vendor-completions)
set(zorv_completion_fish zorv.fish fish/vendor_completions.d)

set(zorv_completion_scripts)
foreach(shell bash zsh fish)
  list(GET zorv_completion_${shell} 0 file_name)
  list(GET zorv_completion_${shell} 1 destination)
  set(script ${zorv_completion_dir}/${shell}/${file_name})
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_COMMAND} -DZORV=$<TARGET_FILE:zorv> -DSHELL_NAME=${shell} -DOUTPUT=${script}
            -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS zorv ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Writing the ${shell} completion script"
    VERBATIM)
  list(APPEND zorv_completion_scripts ${script})
  install(FILES ${script} DESTINATION ${CMAKE_INSTALL_DATADIR}/${destination} COMPONENT program)
endforeach()
add_custom_target(zorv_completion_scripts ALL DEPENDS ${zorv_completion_scripts})
