/*
 * Turns format arguments into text, one value at a time or through a whole "{0:N2}" pattern.
 * compositeFormat walks the pattern and hands the argument of an item to formatValue, which picks
 * textOf, a letter specifier or a custom digit pattern. Rounding and grouping work on DecimalText,
 * digit strings with the sign held apart, so no binary arithmetic enters once the digits are
 * written out. Failure travels as an empty optional: a malformed pattern yields no text, while an
 * unknown letter specifier comes back as its own text.
 */
#include "foundation/text_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace bingo::foundation {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Keeps the rule that DecimalText::whole has no leading zeros: "007" gives "7", and "000" or an
// empty text gives "0". isZero depends on this form.
std::string stripLeadingZeros(std::string digits) {
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  return digits.substr(first);
}

// Increments a digit text by one unit in its last place; gives true when it carried out of the
// first digit.
bool incrementDigits(std::string& digits) {
  // Works from the last digit and stops at the first one that is not 9: "129" becomes "130" and
  // gives false, "99" becomes "00" and gives true. An empty text gives true at once, which rounded
  // uses to carry straight into the whole part.
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  return true;
}

// A text already as long as width comes back unchanged; it is not cut.
std::string padLeft(std::string s, std::size_t width, char fill) {
  if (s.size() < width) s.insert(0, width - s.size(), fill);
  return s;
}

// formatValue uses this as the test for a number. The digits themselves come from decimalOf, which
// keeps whole numbers exact where a double could not.
std::optional<double> asReal(const FormatArg& arg) {
  if (auto* i = std::get_if<std::int64_t>(&arg)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&arg)) return *d;
  return std::nullopt;
}

// Needs a whole or real argument, since std::get throws on the other kinds; formatValue sorts
// those out before it gets here.
DecimalText decimalOf(const FormatArg& arg) {
  if (auto* i = std::get_if<std::int64_t>(&arg)) return DecimalText::ofInteger(*i);
  return DecimalText::ofReal(std::get<double>(arg));
}

// Standard specifiers: a letter and an optional precision ("D2", "N", "F1", "X8").
std::optional<std::string> standardFormat(const FormatArg& arg, std::string_view specifier) {
  // The specifier must not be empty; formatValue answers an empty one before calling.
  char kind = specifier[0];
  int precision = -1;
  if (specifier.size() > 1) {
    std::string_view digits = specifier.substr(1);
    // At most two precision digits, so 0 to 99. A longer or non-digit tail gives none, and
    // formatValue then returns the specifier text itself.
    if (digits.size() > 2) return std::nullopt;
    for (char c : digits) {
      if (!isDigit(c)) return std::nullopt;
    }
    precision = std::atoi(std::string(digits).c_str());
  }
  const auto* whole = std::get_if<std::int64_t>(&arg);
  switch (kind) {
    case 'D':
    case 'd': {
      // A real number has no "D" form here and prints in its plain text: 2.5 under "D2" stays
      // "2.5".
      if (!whole) return textOf(arg);
      // Negated as unsigned, because the smallest 64-bit value has no positive signed counterpart.
      std::uint64_t magnitude =
          *whole < 0 ? 0 - static_cast<std::uint64_t>(*whole) : static_cast<std::uint64_t>(*whole);
      // Padding counts digits and leaves the sign out: -5 under "D2" gives "-05".
      std::string digits = padLeft(std::to_string(magnitude), precision < 0 ? 0 : precision, '0');
      return *whole < 0 ? "-" + digits : digits;
    }
    case 'N':
    case 'n':
      // Two decimals when no precision is given: 1234.5 under "N" gives "1,234.50", under "N0"
      // "1,235".
      return decimalOf(arg).rounded(precision < 0 ? 2 : precision, true).text(true);
    case 'F':
    case 'f':
      return decimalOf(arg).rounded(precision < 0 ? 2 : precision, true).text(false);
    case 'X':
    case 'x': {
      if (!whole) return textOf(arg);
      char buf[32];
      // The cast shows a negative number as its 64-bit two's complement, so -1 prints sixteen F
      // digits.
      auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(*whole), 16);
      std::string hex(buf, r.ptr);
      if (kind == 'X') {
        for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      return padLeft(hex, precision < 0 ? 0 : precision, '0');
    }
    case 'G':
    case 'g':
      return textOf(arg);
    default:
      return std::nullopt;
  }
}

// Custom numeric patterns made of "0", "#", "," and one "." ("0.##", "#,##0", "00").
std::string customFormat(const FormatArg& arg, std::string_view pattern) {
  // Text before the first and after the last placeholder is kept as literal prefix and suffix:
  // "x0.0y" splits into "x", "0.0" and "y". A pattern without a placeholder or point comes back as
  // it is.
  std::size_t first = pattern.find_first_of("0#.");
  std::size_t last = pattern.find_last_of("0#");
  if (first == std::string_view::npos) return std::string(pattern);
  std::string prefix(pattern.substr(0, first));
  std::string suffix(last == std::string_view::npos || last + 1 >= pattern.size() ? ""
                                                                                  : pattern.substr(last + 1));
  std::string_view body = pattern.substr(first, last == std::string_view::npos ? 0 : last + 1 - first);
  std::size_t point = body.find('.');
  std::string_view intPart = body.substr(0, point);
  std::string_view fracPart = point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);
  int minWhole = 0;
  bool grouped = false;
  for (char c : intPart) {
    minWhole += c == '0';
    grouped |= c == ',';
  }
  int minFrac = 0;
  int maxFrac = 0;
  for (char c : fracPart) {
    // A "0" makes its own place and the ones before it required, so "#.#0" needs two fraction
    // digits, while "0.0#" needs one and allows two.
    if (c == '0') minFrac = ++maxFrac;
    if (c == '#') ++maxFrac;
  }
  // Rounds to the longest allowed fraction first, then drops zeros down to the required count.
  // 2.999 under "0.##" rounds to 3.00 and ends as "3".
  DecimalText d = decimalOf(arg).rounded(maxFrac, false);
  while (static_cast<int>(d.fraction.size()) > minFrac && !d.fraction.empty() && d.fraction.back() == '0') {
    d.fraction.pop_back();
  }
  if (static_cast<int>(d.fraction.size()) < minFrac) d.fraction.append(minFrac - d.fraction.size(), '0');
  // Without a "0" before the point a zero whole part vanishes: 0.5 under "#.##" gives ".5". A
  // value left with no digits at all becomes "0" further down.
  std::string whole = d.whole == "0" && minWhole == 0 ? "" : padLeft(d.whole, minWhole, '0');
  if (grouped) whole = groupThousands(whole);
  std::string out = whole;
  if (!d.fraction.empty()) out += "." + d.fraction;
  if (out.empty()) out = "0";
  // Tested after rounding, so -0.001 under "0.##" gives "0" without a sign.
  if (d.negative && !d.isZero()) out.insert(0, "-");
  return prefix + out + suffix;
}

}  // namespace

std::string groupThousands(std::string_view digits) {
  bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in front of a digit when the count of digits from it to the end is a multiple
    // of three; i > 0 keeps one from leading the text. In "1234567" that happens at positions 1
    // and 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (*begin == '+') return std::nullopt;
  auto r = std::from_chars(begin, end, value, 10);
  // from_chars stops at the first character it cannot use, so the end check is what rejects "12a";
  // overflow arrives through r.ec.
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

std::string textOfReal(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
  if (v == 0.0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same double. The
  // scientific form splits cleanly into digits and exponent: 1200 is "1.2e+03", so digits is "12"
  // and exponent 3.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  // Exponents from -4 to 14 are written out in full. With digits "12", exponent 3 fills up to
  // "1200", exponent 0 gives "1.2" and exponent -2 gives "0.012".
  if (exponent >= 15 || exponent < -4) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    std::string ex = std::to_string(std::abs(exponent));
    out += std::string("E") + (exponent < 0 ? "-" : "+") + padLeft(ex, 2, '0');
  } else if (exponent < 0) {
    out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= wholeDigits) {
      out = digits + std::string(wholeDigits - digits.size(), '0');
    } else {
      out = digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
    }
  }
  return negative ? "-" + out : out;
}

std::string textOf(const FormatArg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return textOfReal(d); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
  };
  return std::visit(Visitor{}, arg);
}

std::string formatValue(const FormatArg& arg, std::string_view specifier) {
  // Texts, truth values and nothing ignore the specifier.
  if (specifier.empty() || !asReal(arg)) return textOf(arg);
  // Infinity and NaN must leave here, since DecimalText::ofReal would turn them into zero.
  if (auto* d = std::get_if<double>(&arg); d && !std::isfinite(*d)) return textOf(arg);
  // An ASCII letter in front selects a standard specifier; other characters start a custom
  // pattern.
  char c = specifier[0];
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    if (auto s = standardFormat(arg, specifier)) return *s;
    return std::string(specifier);
  }
  return customFormat(arg, specifier);
}

std::optional<std::string> compositeFormat(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '}') {
      // Braces are doubled to stand for themselves; a single "}" outside an item makes the whole
      // format malformed.
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return std::nullopt;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    std::size_t close = format.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view item = format.substr(i + 1, close - i - 1);
    // The colon is found before the comma, so the comma in "{0:#,##0}" stays in the specifier and
    // is not taken for an alignment. "{1,-5:D2}" splits into index 1, alignment -5 and specifier
    // "D2".
    std::size_t colon = item.find(':');
    std::string_view specifier = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
    std::string_view head = item.substr(0, colon);
    std::size_t comma = head.find(',');
    std::string_view indexText = trimSpaces(head.substr(0, comma));
    int alignment = 0;
    if (comma != std::string_view::npos) {
      std::string_view a = trimSpaces(head.substr(comma + 1));
      auto r = std::from_chars(a.data(), a.data() + a.size(), alignment);
      // The limit of 1000 bounds how much padding one item can ask for.
      if (a.empty() || r.ec != std::errc() || r.ptr != a.data() + a.size() || std::abs(alignment) > 1000) {
        return std::nullopt;
      }
    }
    std::size_t index = 0;
    // index is unsigned, so from_chars refuses a minus sign and "{-1}" counts as malformed.
    auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (indexText.empty() || r.ec != std::errc() || r.ptr != indexText.data() + indexText.size() ||
        index >= args.size()) {
      return std::nullopt;
    }
    std::string value = formatValue(args[index], specifier);
    std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    if (value.size() < width) {
      // A positive alignment puts the spaces in front and a negative one behind: 7 under
      // "{0,-5:D2}" gives "07" and three spaces.
      if (alignment > 0) {
        value.insert(0, width - value.size(), ' ');
      } else {
        value.append(width - value.size(), ' ');
      }
    }
    out += value;
    i = close + 1;
  }
  return out;
}

DecimalText DecimalText::rounded(int decimals, bool pad) const {
  DecimalText out = *this;
  if (decimals < 0) decimals = 0;
  std::size_t keep = static_cast<std::size_t>(decimals);
  if (out.fraction.size() > keep) {
    // The first dropped digit decides alone. The sign is stored apart, so a half grows in
    // magnitude for negative numbers too. For 9.995 to two places, "99" wraps to "00", the whole
    // "9" wraps to "0" and gets a "1" in front: "10.00".
    bool up = out.fraction[keep] >= '5';
    out.fraction.resize(keep);
    if (up) {
      bool carry = incrementDigits(out.fraction);
      if (carry) {  // out of the fraction (always when no fraction digit is kept)
        if (incrementDigits(out.whole)) out.whole.insert(0, "1");
      }
    }
  }
  if (pad && out.fraction.size() < keep) out.fraction.append(keep - out.fraction.size(), '0');
  return out;
}

bool DecimalText::isZero() const {
  return whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
}

std::string DecimalText::text(bool grouped) const {
  std::string out = grouped ? groupThousands(whole) : whole;
  if (!fraction.empty()) out += "." + fraction;
  if (negative && !isZero()) out.insert(0, "-");
  return out;
}

DecimalText DecimalText::ofInteger(std::int64_t v) {
  DecimalText d;
  d.negative = v < 0;
  std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  d.whole = std::to_string(magnitude);
  return d;
}

// Takes the digits of the stored binary value, not of its shortest text. 1.005 is held as
// 1.00499..., so it rounds to "1.00" at two places, while parse("1.005") rounds to "1.01". A value
// that is not finite gives zero.
DecimalText DecimalText::ofReal(double v) {
  DecimalText d;
  if (!std::isfinite(v)) return d;
  d.negative = std::signbit(v);
  // 30 places keep every digit that can decide a rounding to the few places that we show.
  char buf[400];
  // The largest double has 309 whole digits; with the point and 30 places it fits the 400 bytes.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 30);
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  std::size_t point = text.find('.');
  d.whole = stripLeadingZeros(std::string(text.substr(0, point)));
  d.fraction = point == std::string_view::npos ? "" : std::string(text.substr(point + 1));
  while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
  return d;
}

std::optional<DecimalText> DecimalText::parse(std::string_view text) {
  text = trimSpaces(text);
  DecimalText d;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    d.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string whole;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != '.'; ++i) {
    if (isDigit(text[i])) {
      whole += text[i];
    } else if (text[i] != ',' || whole.empty()) {
      return std::nullopt;
    }
  }
  std::string fraction;
  if (i < text.size()) {
    for (++i; i < text.size(); ++i) {
      if (!isDigit(text[i])) return std::nullopt;
      fraction += text[i];
    }
  }
  // One side of the point is enough: "5." and ".5" both parse, the second with "0" as its whole
  // part, but a lone sign or point does not.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  d.whole = stripLeadingZeros(whole);
  if (d.whole.size() > 29) return std::nullopt;  // beyond the range of the decimal numbers we accept
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  d.fraction = fraction;
  return d;
}

}  // namespace bingo::foundation
