# Run by cpack before it makes the packages (CPACK_PROJECT_CONFIG_FILE): the
# Debian packages' dependencies come from dpkg-shlibdeps, which CPack reads
# the libraries with through `file`. Without them CPack would leave the
# libraries out of Depends without a word: a package that installs and then
# cannot start.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(TRIVEN_CPACK_SHLIBDEPS dpkg-shlibdeps)
  find_program(TRIVEN_CPACK_FILE file)
  # Either may also be named with cpack -D TRIVEN_CPACK_SHLIBDEPS=PATH.
  set(missing)
  if(NOT EXISTS "${TRIVEN_CPACK_SHLIBDEPS}")
    list(APPEND missing dpkg-dev)
  endif()
  if(NOT EXISTS "${TRIVEN_CPACK_FILE}")
    list(APPEND missing file)
  endif()
  if(missing)
    list(JOIN missing " and " names)
    list(JOIN missing " " packages)
    message(FATAL_ERROR "cpack needs ${names} to find the packages' dependencies: "
                        "bash scripts/install-deps.sh package installs what it needs "
                        "(as root: apt-get install ${packages}).")
  endif()
endif()
