# Profile-guided optimisation of the program's code. A key's frame runs
# after each pause of the typing with cold caches, and costs the lines of
# code and data it reads, not the instructions it runs: a build told which
# paths a race takes keeps them together and the rest out of their way
# (bench/README.md, "Profile-guided optimisation").
#
# The build makes the program a first time in profile-training/, counting
# its branches (-fprofile-generate), plays a race on it in a
# pseudo-terminal (triven_profile_trainer), and compiles the program's
# libraries and executables against the counts it leaves in profile/.
# Code the race does not reach is optimised as without a profile
# (-fprofile-partial-training). Counts that cannot be made (no
# pseudo-terminals) leave a build without them, said in the build's output.
#
# On by default where GCC 11 or later makes an optimised native build;
# -DTRIVEN_PROFILE_GUIDED=OFF builds the program once, as before.

set(profile_guided_default OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 11
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN
   AND NOT TRIVEN_SANITIZE AND NOT TRIVEN_FUZZ)
  set(profile_guided_default ON)
endif()
option(TRIVEN_PROFILE_GUIDED "Optimise the program by a race played on a first build of it"
       ${profile_guided_default})
# Set by the first build: where its counts go.
set(TRIVEN_PROFILE_GENERATE "" CACHE PATH "Internal: count branches into this folder")
mark_as_advanced(TRIVEN_PROFILE_GENERATE)

if(TRIVEN_PROFILE_GUIDED AND TRIVEN_PROFILE_GENERATE)
  message(FATAL_ERROR "TRIVEN_PROFILE_GUIDED and TRIVEN_PROFILE_GENERATE: one or the other")
endif()
if(TRIVEN_PROFILE_GUIDED AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "TRIVEN_PROFILE_GUIDED needs GCC (11 or later)")
endif()

set(triven_profile_dir ${CMAKE_BINARY_DIR}/profile)
# The layers' include folders (links to the source folders) of the build
# whose counts these are: the first build includes the headers through the
# second's, so that a header's functions are where the counts say.
set(TRIVEN_LAYER_ROOT "" CACHE PATH "Internal: the layers' include folders of another build")
mark_as_advanced(TRIVEN_LAYER_ROOT)
if(TRIVEN_LAYER_ROOT)
  set(triven_layer_root ${TRIVEN_LAYER_ROOT})
else()
  set(triven_layer_root ${CMAKE_BINARY_DIR}/layers)
endif()

# The program's own targets: compiled counting (the first build) or
# against the counts (the second), the names of the count files taken from
# the objects' paths inside the build folder, which both builds share.
function(triven_profile_guided target)
  if(TRIVEN_PROFILE_GENERATE)
    target_compile_options(${target} PRIVATE -fprofile-generate=${TRIVEN_PROFILE_GENERATE}
                           -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-update=prefer-atomic)
    target_link_options(${target} PRIVATE -fprofile-generate=${TRIVEN_PROFILE_GENERATE})
  elseif(TRIVEN_PROFILE_GUIDED)
    target_compile_options(${target} PRIVATE -fprofile-use=${triven_profile_dir}
                           -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-partial-training
                           -Wno-missing-profile -Wno-error=coverage-mismatch)
    add_dependencies(${target} triven_profile_training)
  endif()
endfunction()

# After every target: the first build made and its race played (for the
# second), or the race (in the first).
function(triven_profile_training_run)
  if(TRIVEN_PROFILE_GUIDED)
    include(ExternalProject)
    # The tables generated here, given to the first build as they are.
    set(tables "")
    set(sjis ${TRIVEN_SJIS_TABLE})
    if(NOT sjis)
      set(sjis ${CMAKE_BINARY_DIR}/generated/sjis_table_data.cpp)
      list(APPEND tables triven_sjis_table)
    endif()
    set(font ${TRIVEN_FONT_TABLE})
    if(NOT font AND TARGET triven_font_table)
      set(font ${CMAKE_BINARY_DIR}/generated/font_table.cpp)
      list(APPEND tables triven_font_table)
    endif()
    # The packages this build was told not to look for, nor is the first.
    set(not_found "")
    get_cmake_property(variables CACHE_VARIABLES)
    foreach(variable IN LISTS variables)
      if(variable MATCHES "^CMAKE_DISABLE_FIND_PACKAGE_")
        list(APPEND not_found -D${variable}=${${variable}})
      endif()
    endforeach()
    # The same program and options, without the tests, counting its branches.
    ExternalProject_Add(triven_profile_training
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${CMAKE_BINARY_DIR}/profile-training
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
                 -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
                 -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
                 -DCMAKE_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}
                 ${not_found}
                 -DTRIVEN_TESTS=OFF -DTRIVEN_BENCH=OFF -DTRIVEN_PROFILE_GUIDED=OFF
                 -DTRIVEN_PROFILE_GENERATE=${triven_profile_dir}
                 -DTRIVEN_LAYER_ROOT=${triven_layer_root}
                 -DTRIVEN_SJIS_TABLE=${sjis}
                 -DTRIVEN_FONT_TABLE=${font}
                 -DTRIVEN_FONT_DIR=${TRIVEN_FONT_DIR}
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      DEPENDS ${tables})
    return()
  endif()
  if(NOT TRIVEN_PROFILE_GENERATE)
    return()
  endif()
  add_executable(triven_profile_trainer ${CMAKE_SOURCE_DIR}/tools/profile_trainer.cpp)
  # The race's keys alone, from the tests' script: nothing of the program
  # is linked, so that the trainer counts nothing itself.
  target_include_directories(triven_profile_trainer PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(triven_profile_trainer PRIVATE util)
  set(stamp ${CMAKE_BINARY_DIR}/profile-trained)
  add_custom_command(OUTPUT ${stamp}
    COMMAND triven_profile_trainer $<TARGET_FILE:triven> ${TRIVEN_PROFILE_GENERATE}
            ${CMAKE_BINARY_DIR}/profile-race ${stamp}
    DEPENDS triven triven_profile_trainer
    COMMENT "Playing a race on the counting build for the profile"
    VERBATIM)
  # Part of everything the first build makes, which is what it is asked for
  # (through make's own jobs where make builds both).
  add_custom_target(triven_profile ALL DEPENDS ${stamp})
endfunction()
