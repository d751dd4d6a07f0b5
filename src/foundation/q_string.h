#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/text_format.h"

namespace bingo::foundation {

// The double whose shortest form is the float's shortest form (0.1f -> 0.1, not 0.10000000149).
double realOfFloat(float v);

// Turns a value into a format argument: texts, whole and real numbers, truth values; a null
// text pointer is "nothing" (it adds no text).
template <class T>
FormatArg toFormatArg(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v;
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<std::int64_t>(v);
  } else if constexpr (std::is_same_v<T, float>) {
    return realOfFloat(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(v);
  } else if constexpr (std::is_same_v<T, FormatArg>) {
    return v;
  } else if constexpr (std::is_convertible_v<T, const char*>) {
    const char* p = v;
    return p ? FormatArg(std::string(p)) : FormatArg(std::monostate{});
  } else {
    return std::string(std::string_view(v));
  }
}

// Text joining and formatting for screens and logs.
class QString {
 public:
  template <class... Args>
  static std::string Concat(const Args&... args) {
    std::string out;
    (out.append(textOf(toFormatArg(args))), ...);
    return out;
  }
  static std::string ConcatArgs(const std::vector<FormatArg>& args);

  // Composite formatting ("{0}", "{1:D2}", ...). A malformed format is logged and comes back as is.
  static std::string Format(std::string_view src, const std::vector<FormatArg>& args);
  template <class... Args>
  static std::string FormatWith(std::string_view src, const Args&... args) {
    return Format(src, {toFormatArg(args)...});
  }

  // The shared buffer, emptied; main thread only, used at once.
  static std::string& GetShareStringBuilder();

  static std::string TimeFormat_MS(std::int64_t dt);
  static std::string TimeFormat_HM(std::int64_t dt);
  static std::string TimeFormat_HMS(std::int64_t dt);
  static std::string TimeFormat_DHMS(std::int64_t dt);
};

}  // namespace bingo::foundation
