# The program configured and built as on a machine without the fonts, SDL2
# and zlib: it must build, say that it has no picture, run, and hold the
# line its F12 shows. With TESTS, where GoogleTest (and libvterm) are
# installed, its tests are built and run too: the terminal program's tests
# need no picture.
#   cmake -DSOURCE=<tree> -DBINARY=<build directory> -DCXX=<compiler> -DVERSION=<version>
#         -DTESTS=ON|OFF -P build_without_fonts.cmake
# TRIVEN_JOBS in the environment sets how many jobs build at once.
if(DEFINED ENV{TRIVEN_JOBS})
  set(jobs $ENV{TRIVEN_JOBS})
else()
  set(jobs 4)
endif()
set(arguments -S ${SOURCE} -B ${BINARY} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
              -DTRIVEN_FONT_DIR=${BINARY}/no-fonts -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON
              -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON)
if(TESTS)
  # Said both ways, so that a build directory configured before without the
  # tests takes them now.
  list(APPEND arguments -DTRIVEN_TESTS=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF
              -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=OFF)
  set(sayings "No picture in this build")
else()
  list(APPEND arguments -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
              -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON)
  set(sayings "No picture in this build" "Tests not built")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status)
  message(FATAL_ERROR "configuring without the fonts failed:\n${output}${errors}")
endif()
foreach(said IN LISTS sayings)
  if(NOT output MATCHES "${said}")
    message(FATAL_ERROR "configuring without the fonts did not say \"${said}\":\n${output}")
  endif()
endforeach()
# With the tests, everything the plain `cmake --build` builds; else the program.
if(TESTS)
  set(targets)
else()
  set(targets --target triven)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} ${targets} -j ${jobs}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status)
  message(FATAL_ERROR "building without the fonts failed:\n${output}${errors}")
endif()
foreach(target triven_picture triven_window triven-window)
  if(EXISTS ${BINARY}/lib${target}.a OR EXISTS ${BINARY}/${target})
    message(FATAL_ERROR "${target} was built without the fonts")
  endif()
endforeach()
execute_process(COMMAND ${BINARY}/triven --version OUTPUT_VARIABLE said_version
                RESULT_VARIABLE status)
if(status OR NOT said_version STREQUAL "triven ${VERSION}\n")
  message(FATAL_ERROR "the program built without the fonts answers --version with ${said_version}")
endif()
file(STRINGS ${BINARY}/triven said REGEX "this build has no picture")
if(NOT said)
  message(FATAL_ERROR "the program built without the fonts has no word for F12")
endif()
if(TESTS)
  # Its own tests, but for this one and the packages' (checked in the
  # build that runs this); two at a time, since the tests of the build that
  # runs this run beside them.
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY} -j 2 --output-on-failure
                          -E "^(build_without_fonts|install_tree_and_package)$"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(status)
    message(FATAL_ERROR "the tests of the build without the fonts failed:\n${output}${errors}")
  endif()
  string(REGEX MATCH "[0-9]+% tests passed[^\n]*" summary "${output}")
  message(STATUS "its tests: ${summary}")
endif()
message(STATUS "built without the fonts: ${said_version}")
