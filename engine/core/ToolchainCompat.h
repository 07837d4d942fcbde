// ToolchainCompat: the few standard-library pieces an older toolchain (the web build's) lacks, under
// names of our own, so that every other file is written once for both.
//   - coroutine_handle / suspend_always / suspend_never: <coroutine>, or <experimental/coroutine>
//     where only that exists (its handle resumes only through a non-const handle, so keep handles
//     that are resumed non-const);
//   - toChars / fromChars for float and double: std::to_chars / std::from_chars where the library
//     has them for floating point (native builds always do), else the fallbacks below, which give
//     the same shortest round-trip text and read the same patterns.
// Lambdas never capture structured bindings (older compilers refuse it): copy them into a named
// variable and capture that.
#pragma once

#include <charconv>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#define WG_COROUTINE_NAMESPACE std
#else
#include <experimental/coroutine>
#define WG_COROUTINE_NAMESPACE std::experimental
#endif

namespace wg {

using WG_COROUTINE_NAMESPACE::coroutine_handle;
using WG_COROUTINE_NAMESPACE::suspend_always;
using WG_COROUTINE_NAMESPACE::suspend_never;

// The fallbacks, always compiled so that native tests hold them to the standard functions.
namespace compat {

// Like std::to_chars(first, last, value): the shortest text that reads back exactly, plain or
// scientific notation, whichever is shorter (plain on a tie); "inf", "-inf", "nan" as the standard's.
std::to_chars_result toCharsShortest(char* first, char* last, double value);
std::to_chars_result toCharsShortest(char* first, char* last, float value);
// Like std::to_chars(first, last, value, std::chars_format::fixed): the shortest plain text that
// reads back exactly (integers beyond the shortest digits are written exactly, as the standard's).
std::to_chars_result toCharsFixed(char* first, char* last, double value);
std::to_chars_result toCharsFixed(char* first, char* last, float value);
// Like std::from_chars(first, last, value) in the general format: an optional '-', digits with an
// optional point and exponent, or inf / infinity / nan; no leading blanks, '+' or hexadecimal. Out
// of range leaves `value` as it was and says result_out_of_range.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

}  // namespace compat

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result toChars(char* first, char* last, double v) { return std::to_chars(first, last, v); }
inline std::to_chars_result toChars(char* first, char* last, float v) { return std::to_chars(first, last, v); }
inline std::to_chars_result toCharsFixed(char* first, char* last, double v) {
    return std::to_chars(first, last, v, std::chars_format::fixed);
}
inline std::to_chars_result toCharsFixed(char* first, char* last, float v) {
    return std::to_chars(first, last, v, std::chars_format::fixed);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& v) {
    return std::from_chars(first, last, v);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& v) {
    return std::from_chars(first, last, v);
}
#else
inline std::to_chars_result toChars(char* first, char* last, double v) {
    return compat::toCharsShortest(first, last, v);
}
inline std::to_chars_result toChars(char* first, char* last, float v) {
    return compat::toCharsShortest(first, last, v);
}
inline std::to_chars_result toCharsFixed(char* first, char* last, double v) {
    return compat::toCharsFixed(first, last, v);
}
inline std::to_chars_result toCharsFixed(char* first, char* last, float v) {
    return compat::toCharsFixed(first, last, v);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& v) {
    return compat::fromChars(first, last, v);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& v) {
    return compat::fromChars(first, last, v);
}
#endif

}  // namespace wg
