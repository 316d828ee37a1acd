# Installing like any program: the binaries, their manual pages and the
# documents where GNUInstallDirs puts them (`cmake --install build --strip`,
# --prefix to choose), and the Debian packages of the same tree (`cpack -G DEB`
# in the build directory): triven, the terminal program, and triven-window,
# the window, which alone needs SDL2.
include(GNUInstallDirs)

# What each package holds: the component "terminal" is the package triven,
# "window" the package triven-window.
set(triven_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/triven)
set(triven_window_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/triven-window)

install(TARGETS triven RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT terminal)
if(TARGET triven-window)
  install(TARGETS triven-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
endif()

# Manual pages and the Debian changelog are installed compressed; -n leaves
# the name and time out, so that every build gives the same bytes. Built with
# the program, so that installing after a build of the program alone finds
# them.
function(triven_compressed source name)
  set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_BINARY_DIR}/compressed/${name}
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/compressed/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER ${name} target)
  add_custom_target(triven_compressed_${target} DEPENDS ${output})
  add_dependencies(triven triven_compressed_${target})
endfunction()
triven_compressed(${CMAKE_SOURCE_DIR}/docs/triven.1 triven.1)
triven_compressed(${CMAKE_SOURCE_DIR}/cmake/debian/changelog changelog)
install(FILES ${CMAKE_BINARY_DIR}/compressed/triven.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT terminal)
install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz cmake/debian/copyright
        DESTINATION ${triven_doc_dir} COMPONENT terminal)
if(TARGET triven-window)
  triven_compressed(${CMAKE_SOURCE_DIR}/docs/triven-window.1 triven-window.1)
  install(FILES ${CMAKE_BINARY_DIR}/compressed/triven-window.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT window)
  install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz cmake/debian/copyright
          DESTINATION ${triven_window_doc_dir} COMPONENT window)
endif()

# The README with the pictures it shows, which keep their place beside it.
install(FILES README.md DESTINATION ${triven_doc_dir} COMPONENT terminal)
file(GLOB triven_doc_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${triven_doc_pictures} DESTINATION ${triven_doc_dir}/docs COMPONENT terminal)

# The Debian packages: triven_<version>_<architecture>.deb and
# triven-window_<version>_<architecture>.deb.
set(TRIVEN_PACKAGE_MAINTAINER "triven maintainers <maintainers@triven.invalid>"
    CACHE STRING "The Maintainer field of the Debian packages")
set(CPACK_PACKAGE_NAME triven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TRIVEN_PACKAGE_MAINTAINER})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_TERMINAL_PACKAGE_NAME triven)
string(CONCAT CPACK_DEBIAN_TERMINAL_DESCRIPTION
    "predict horse races from the grades given to each runner\n"
    "A rebuild of a Japanese console program of 1995 for horse-race\n"
    "prediction. For one race at a time the user states the race, grades\n"
    "every runner with single keys in a table drawn over a graphic plane,\n"
    "corrects any cell with a cursor, and gets a ranking with the marks and\n"
    "betting picks for the first two finishers. The race can be appended to\n"
    "a dated Shift-JIS log file. It runs in a terminal of 80 columns and 24\n"
    "rows or more; F12 saves the real 640x400 screen as a PNG file.")
# A build without SDL2 makes the one package, which CPack describes by the
# package-wide fields.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_TERMINAL_DESCRIPTION})
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME triven-window)
string(CONCAT CPACK_DEBIAN_WINDOW_DESCRIPTION
    "horse-race prediction of triven in a window of its own\n"
    "The real 640x400 screen of the horse-race prediction program triven,\n"
    "in a 16-dot Japanese font over the graphic plane, shown in an SDL2\n"
    "window scaled by a whole number, with a beeper and screenshots.\n"
    "It is started by triven --window.")
# The window's package depends on the terminal's, at the same version.
set(CPACK_COMPONENT_WINDOW_DEPENDS terminal)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The dependencies come from the libraries each binary links (SDL2 for the
# window alone), through dpkg-shlibdeps; cpack stops and names what to
# install where it is missing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_tools.cmake)
include(CPack)

# Checks the install tree and the packages: the files, the manual pages as
# they render, the packages' fields and contents, and lintian where it is
# installed.
if(TRIVEN_TESTS)
  add_test(NAME install_tree_and_package
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-install.sh ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION})
  set_tests_properties(install_tree_and_package PROPERTIES LABELS install TIMEOUT 300)
endif()
