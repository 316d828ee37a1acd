# The hardening Debian builds its packages with: fortified C library calls
# (where the optimiser is on, which they need; not with the sanitizers, which
# check the same calls themselves), a stack protector, and relocations read-only
# and bound at start. Position-independent executables are the compiler's
# default.
if(NOT EMSCRIPTEN)
  if(NOT TRIVEN_SANITIZE AND NOT TRIVEN_FUZZ)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                        $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
  add_compile_options(-fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
