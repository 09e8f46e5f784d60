# Installs the browser tests' npm packages (package-lock.json pinned) into
# DEST, once per change of the lock file: cmake -DSOURCE=... -DDEST=... -DNPM=... -P install.cmake
file(MAKE_DIRECTORY ${DEST})
set(stamp ${DEST}/node_modules/.installed-lock.json)
if(EXISTS ${stamp} AND EXISTS ${DEST}/node_modules/playwright-core/package.json)
  file(SHA256 ${SOURCE}/package-lock.json wanted)
  file(SHA256 ${stamp} have)
  if(wanted STREQUAL have)
    return()
  endif()
endif()
configure_file(${SOURCE}/package.json ${DEST}/package.json COPYONLY)
configure_file(${SOURCE}/package-lock.json ${DEST}/package-lock.json COPYONLY)
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
                WORKING_DIRECTORY ${DEST} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${DEST} (${status}): the browser tests need playwright-core from the npm registry")
endif()
configure_file(${SOURCE}/package-lock.json ${stamp} COPYONLY)
