// Stop-gap for the web build only: emscripten's libc++ 13 has no
// std::bit_cast, which picture/picture.cpp uses. Force-included into the
// picture layer by web/web.cmake; to go once picture/ no longer needs it.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
