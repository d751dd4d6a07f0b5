#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bingo::foundation {

// Amounts and large numbers as the screens show them (English culture).
class NumberTool {
 public:
  static std::string IntToString(std::int64_t amount);
  static std::string FormatChips(std::string_view chips);
  static std::string FormatMoney(std::string_view money, bool ss);
  static std::string FormatNumerAcc(std::string_view num, int acc);
  static std::string SimplifyNumber(double num);
  static std::string Numdispose(std::string_view num);
};

// Tolerant parsing: the parsed value, or the default when the text does not parse.
class NumberExt {
 public:
  static float ToFloat(std::string_view str, float dft);
  static double ToDouble(std::string_view src, double dft);
  static int ToInt(std::string_view src, int dft);
};

}  // namespace bingo::foundation
