# The web page's program: the flow over the web front-end, compiled by
# emscripten into triven-web.js and triven-web.wasm (every object is compiled
# with -fexceptions, see CMakeLists.txt); ASYNCIFY lets a key wait give control back to the
# browser until the page has a key.
triven_layer(web)
add_executable(triven_web_page ${CMAKE_SOURCE_DIR}/app/web_main.cpp)
target_link_libraries(triven_web_page PRIVATE triven_flow triven_web)
set_target_properties(triven_web_page PROPERTIES OUTPUT_NAME triven-web SUFFIX .js)
target_link_options(triven_web_page PRIVATE
  -fexceptions
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  # The smaller allocator: the program allocates little and seldom.
  -sMALLOC=emmalloc
  -sINITIAL_MEMORY=16MB
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/log_store.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/journal_store.js")
set_property(TARGET triven_web_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/log_store.js
                                                               ${CMAKE_SOURCE_DIR}/web/journal_store.js)
