# The program configured and built as on a machine with only a compiler,
# CMake and make: no fonts, SDL2, zlib, GoogleTest or libvterm. It must
# build, say that it has no picture, run, and hold the line its F12 shows.
#   cmake -DSOURCE=<tree> -DBINARY=<build directory> -DCXX=<compiler> -DVERSION=<project version>
#         -P build_without_fonts.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_CXX_COMPILER=${CXX}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVEN_FONT_DIR=${BINARY}/no-fonts
          -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status)
  message(FATAL_ERROR "configuring without the fonts failed:\n${output}${errors}")
endif()
foreach(said "No picture in this build" "Tests not built")
  if(NOT output MATCHES "${said}")
    message(FATAL_ERROR "configuring without the fonts did not say \"${said}\":\n${output}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target triven -j 2
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status)
  message(FATAL_ERROR "building without the fonts failed:\n${output}${errors}")
endif()
foreach(target triven_picture triven_window triven-window)
  if(EXISTS ${BINARY}/lib${target}.a OR EXISTS ${BINARY}/${target})
    message(FATAL_ERROR "${target} was built without the fonts")
  endif()
endforeach()
execute_process(COMMAND ${BINARY}/triven --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(status OR NOT version STREQUAL "triven ${VERSION}\n")
  message(FATAL_ERROR "the program built without the fonts answers --version with ${version}")
endif()
file(STRINGS ${BINARY}/triven said REGEX "this build has no picture")
if(NOT said)
  message(FATAL_ERROR "the program built without the fonts has no word for F12")
endif()
message(STATUS "built without the fonts: ${version}")
