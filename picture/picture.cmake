# The picture layer (triven_picture), its font table and PNG compression.
#
# The font table is generated at build time from the Shinonome fonts of the
# system (Debian's xfonts-shinonome) through pcf2bdf and the host tool
# triven_fontgen. Without them there is no picture: the layer is not built,
# and the program's F12 says so. A build that cannot run them (the web page's, with
# emscripten) points TRIVEN_FONT_TABLE at a table written by a native build:
#   cmake --build build --target triven_font_table   # writes build/generated/font_table.cpp
#   emcmake cmake -S . -B build-web -DTRIVEN_FONT_TABLE=$PWD/build/generated/font_table.cpp
set(TRIVEN_FONT_TABLE "" CACHE FILEPATH
    "A font table source written by a native build (skips the fonts and pcf2bdf)")
set(TRIVEN_FONT_DIR "/usr/share/fonts/X11/misc" CACHE PATH "Where the Shinonome fonts are")

if(TRIVEN_FONT_TABLE)
  if(NOT EXISTS "${TRIVEN_FONT_TABLE}")
    message(FATAL_ERROR "TRIVEN_FONT_TABLE names ${TRIVEN_FONT_TABLE}, which does not exist: "
                        "build the target triven_font_table natively first.")
  endif()
  set(font_table ${TRIVEN_FONT_TABLE})
else()
  find_file(TRIVEN_HALF_WIDTH_FONT shnm8x16r.pcf.gz PATHS ${TRIVEN_FONT_DIR} NO_DEFAULT_PATH)
  find_file(TRIVEN_FULL_WIDTH_FONT shnmk16.pcf.gz PATHS ${TRIVEN_FONT_DIR} NO_DEFAULT_PATH)
  find_program(TRIVEN_PCF2BDF pcf2bdf)
  if(NOT TRIVEN_HALF_WIDTH_FONT OR NOT TRIVEN_FULL_WIDTH_FONT OR NOT TRIVEN_PCF2BDF)
    message(STATUS
            "No picture in this build (no screenshots, window or web page): its font needs "
            "the Debian packages xfonts-shinonome and pcf2bdf (fonts shnm8x16r.pcf.gz and "
            "shnmk16.pcf.gz in ${TRIVEN_FONT_DIR}); bash scripts/install-deps.sh run installs them.")
    return()
  endif()
  set(generated ${CMAKE_BINARY_DIR}/generated)
  file(MAKE_DIRECTORY ${generated})
  add_executable(triven_fontgen ${CMAKE_SOURCE_DIR}/picture/fontgen/bdf_to_table.cpp)
  add_custom_command(
    OUTPUT ${generated}/shnm8x16r.bdf
    COMMAND ${TRIVEN_PCF2BDF} -o ${generated}/shnm8x16r.bdf ${TRIVEN_HALF_WIDTH_FONT}
    DEPENDS ${TRIVEN_HALF_WIDTH_FONT} VERBATIM)
  add_custom_command(
    OUTPUT ${generated}/shnmk16.bdf
    COMMAND ${TRIVEN_PCF2BDF} -o ${generated}/shnmk16.bdf ${TRIVEN_FULL_WIDTH_FONT}
    DEPENDS ${TRIVEN_FULL_WIDTH_FONT} VERBATIM)
  add_custom_command(
    OUTPUT ${generated}/font_table.cpp
    COMMAND triven_fontgen ${generated}/shnm8x16r.bdf ${generated}/shnmk16.bdf
            ${generated}/font_table.cpp
    DEPENDS triven_fontgen ${generated}/shnm8x16r.bdf ${generated}/shnmk16.bdf VERBATIM)
  add_custom_target(triven_font_table DEPENDS ${generated}/font_table.cpp)
  set(font_table ${generated}/font_table.cpp)
endif()

triven_layer(picture)
target_sources(triven_picture PRIVATE ${font_table})

# PNG files compressed through zlib where there is one; stored blocks otherwise.
find_package(ZLIB)
if(ZLIB_FOUND)
  target_link_libraries(triven_picture PRIVATE ZLIB::ZLIB)
  target_compile_definitions(triven_picture PUBLIC TRIVEN_HAVE_ZLIB)
endif()
