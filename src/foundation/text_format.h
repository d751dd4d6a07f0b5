#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bingo::foundation {

// One argument of a composite format: nothing (adds no text), a text, a whole number, a real
// number or a truth value.
using FormatArg = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

// The text form of a value as the scripts and logs expect it: whole numbers in decimal, real
// numbers in their shortest round-trip form ("1.5", "1E+15", "1E-05"), truth values as "True" /
// "False", nothing as "".
std::string textOf(const FormatArg& arg);
std::string textOfReal(double v);

// Composite formatting with the English culture: "{0}", "{1:D2}", "{0:N2}", "{0,5}", "{0:0.##}",
// "{{" and "}}". Returns none for a malformed format or an index without an argument.
std::optional<std::string> compositeFormat(std::string_view format, const std::vector<FormatArg>& args);

// One value under one format specifier ("D2", "N0", "F1", "X", "0.##", "#,##0", ...).
std::string formatValue(const FormatArg& arg, std::string_view specifier);

// An exact decimal number as digit texts, for rounding and grouping without binary error.
struct DecimalText {
  bool negative = false;
  std::string whole = "0";  // no leading zeros except a single "0"
  std::string fraction;     // digits after the point, as many as known

  // Half away from zero, to at most `decimals` fraction digits (padded with zeros when pad).
  DecimalText rounded(int decimals, bool pad) const;
  bool isZero() const;
  // whole with "," between groups of three, fraction after ".", "-" when negative and not zero.
  std::string text(bool grouped) const;

  static DecimalText ofReal(double v);
  static DecimalText ofInteger(std::int64_t v);
  // Lenient English-culture number text: spaces around, a sign, digits with "," separators,
  // one "." and fraction digits. None when it is not such a number.
  static std::optional<DecimalText> parse(std::string_view text);
};

// "1234567" -> "1,234,567" (a leading "-" is kept).
std::string groupThousands(std::string_view digits);

// Parses a decimal whole number: optional "-", then digits; none on anything else or overflow.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

}  // namespace bingo::foundation
