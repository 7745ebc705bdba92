# Builds the Debian package from the build folder into a scratch folder,
# unpacks it and runs the varno inside. Run with -DCPACK=... -DDPKG_DEB=...
# -DBUILD_DIR=... -DSCRATCH=... -P this file. The scratch folder is removed
# whatever the outcome.
foreach(variable CPACK DPKG_DEB BUILD_DIR SCRATCH)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set or not found (dpkg-deb comes with dpkg)")
  endif()
endforeach()

function(fail text)
  file(REMOVE_RECURSE "${SCRATCH}")
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a command, failing on a non-zero status; its standard output in OUT_VAR.
function(run out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    string(REPLACE ";" " " command "${ARGN}")
    fail("${command}: status ${status}\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/root")

# -B keeps cpack's staging tree out of the build folder.
execute_process(COMMAND "${CPACK}" -G DEB -B "${SCRATCH}/out"
  WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  # cpack builds the project first; the end of that build says why it failed.
  file(GLOB_RECURSE build_logs "${SCRATCH}/out/_CPack_Packages/PreinstallOutput.log")
  set(build_log "")
  foreach(log ${build_logs})
    file(READ "${log}" text)
    string(LENGTH "${text}" length)
    if(length GREATER 4000)
      math(EXPR start "${length} - 4000")
      string(SUBSTRING "${text}" ${start} -1 text)
    endif()
    string(APPEND build_log "\n${log}, its end:\n${text}")
  endforeach()
  fail("cpack -G DEB: status ${status}\n${out}${err}${build_log}")
endif()
file(GLOB packages "${SCRATCH}/out/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  fail("expected one .deb in ${SCRATCH}/out, found ${count}: ${packages}\n${out}")
endif()

run(fields "${DPKG_DEB}" -f "${packages}" Package Version Depends)
string(REGEX MATCH "Depends: [^\n]*" depends "${fields}")
if(NOT fields MATCHES "Package: varno\n" OR NOT fields MATCHES "Version: [0-9]"
   OR NOT depends MATCHES "libpcre2-8-0")
  fail("unexpected control fields of ${packages}:\n${fields}")
endif()

run(ignored "${DPKG_DEB}" -x "${packages}" "${SCRATCH}/root")
foreach(path usr/share/man/man1/varno.1.gz usr/share/doc/varno/README.md usr/share/doc/varno/examples/SQUISH.CFG)
  if(NOT EXISTS "${SCRATCH}/root/${path}")
    # Without gzip at build time the man page is installed as it is.
    if(path STREQUAL "usr/share/man/man1/varno.1.gz" AND EXISTS "${SCRATCH}/root/usr/share/man/man1/varno.1")
      continue()
    endif()
    run(listing "${DPKG_DEB}" -c "${packages}")
    fail("${path} is not in the package:\n${listing}")
  endif()
endforeach()

# In the scratch folder, so that whatever the binary does stays in there.
execute_process(COMMAND "${SCRATCH}/root/usr/bin/varno" --version
  WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "^[^\n]*" first_line "${out}")
if(NOT status STREQUAL "0" OR NOT first_line STREQUAL "varno 1.97B")
  fail("usr/bin/varno --version from the package: status ${status}, first line '${first_line}'\n${out}${err}")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
