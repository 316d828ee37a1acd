# Run by ctest: the first build's race ended and left the counts that the
# program's hottest files are compiled against.
#   cmake -DSTAMP=<profile-training/profile-trained> -DPROFILE=<profile> -P profile_trained.cmake
file(READ ${STAMP} said)
if(NOT said STREQUAL "trained\n")
  message(FATAL_ERROR "the profile's race was not played: ${said}")
endif()
# The key's path: its read, the program's cells, the image and the frame.
foreach(file "terminal#terminal_frontend.cpp" "runners#field_input.cpp" "terminal#term_image.cpp"
             "terminal#renderer.cpp")
  file(GLOB counts "${PROFILE}/*${file}.gcda")
  if(NOT counts)
    message(FATAL_ERROR "no counts for ${file} in ${PROFILE}")
  endif()
endforeach()
