# Formats the man page with every groff warning on; any output at all, or a
# non-zero status, fails. Run with -DGROFF=... -DMAN_PAGE=... -P this file.
foreach(variable GROFF MAN_PAGE)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set or not found (groff comes with groff-base)")
  endif()
endforeach()
if(NOT EXISTS "${MAN_PAGE}")
  message(FATAL_ERROR "no man page at ${MAN_PAGE}")
endif()

execute_process(
  COMMAND "${GROFF}" -man -ww -z "${MAN_PAGE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status STREQUAL "0" OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${MAN_PAGE}: status ${status}\n${out}${err}")
endif()
