# Installing like any program: the binary, its manual page and the documents
# where GNUInstallDirs puts them (`cmake --install build`, --prefix to choose),
# and the Debian package of the same tree (`cpack -G DEB` in the build
# directory).
include(GNUInstallDirs)

install(TARGETS triven RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET triven-window)
  install(TARGETS triven-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Manual pages are installed compressed; -n leaves the name and time out, so
# that every build gives the same bytes. Built with the program, so that
# installing after a build of the program alone finds it.
set(triven_manual ${CMAKE_BINARY_DIR}/man/triven.1.gz)
add_custom_command(
  OUTPUT ${triven_manual}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/triven.1 ${CMAKE_BINARY_DIR}/man/triven.1
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/triven.1
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/triven.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(triven_manual DEPENDS ${triven_manual})
add_dependencies(triven triven_manual)
install(FILES ${triven_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The README with the pictures it shows, which keep their place beside it.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB triven_doc_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${triven_doc_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The Debian package: triven_<version>_<architecture>.deb.
set(TRIVEN_PACKAGE_MAINTAINER "triven maintainers <maintainers@triven.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME triven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TRIVEN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "predicts a horse race from the grades given to each runner")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A rebuild of a Japanese console program of 1995 for horse-race\n"
    "prediction. For one race at a time the user states the race, grades\n"
    "every runner with single keys in a table drawn over a graphic plane,\n"
    "corrects any cell with a cursor, and gets a ranking with the marks and\n"
    "betting picks for the first two finishers. The race can be appended to\n"
    "a dated Shift-JIS log file. It runs in a terminal of 80 columns and 24\n"
    "rows or more.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the libraries the binary links (the C++ runtime,
# and SDL2 or zlib when a build links them). Without dpkg-shlibdeps (Debian:
# dpkg-dev) only the C++ runtime is declared.
find_program(TRIVEN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TRIVEN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps not found (Debian: dpkg-dev): the package declares "
                 "only the C++ runtime as its dependencies")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
include(CPack)

# Checks the install tree and the package: the files, the manual page as it
# renders, the package's fields and contents.
if(TRIVEN_TESTS)
  add_test(NAME install_tree_and_package
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-install.sh ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION})
  set_tests_properties(install_tree_and_package PROPERTIES LABELS install TIMEOUT 120)
endif()
