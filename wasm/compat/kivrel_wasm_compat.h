// Forced into every translation unit of the WebAssembly build (-include).
//
// Debian's emscripten 3.1.6 ships libc++ 13, which lacks std::bit_cast (libc++
// 14 has it). The compiler's builtin does the same, so the library's sources
// stay as they are; with a newer libc++ this header adds nothing.
#pragma once

#ifdef __cplusplus
#include <type_traits>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000 && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
