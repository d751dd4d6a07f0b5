/*
 * Turns amounts into display text and reads numbers back from loosely written text. Chips and
 * money go through DecimalText, so rounding works on decimal digits rather than binary fractions,
 * while Numdispose rounds the digit string itself and so takes numbers longer than 64 bits can
 * hold. Text that does not parse gives "0" from the chip and money formatters, comes back
 * unchanged from Numdispose, and gives the caller's default from the parsers. No state is kept
 * between calls.
 */
#include "foundation/number_tool.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/text_format.h"

namespace bingo::foundation {

namespace {

// Indexed by the count of extra thousands steps in Numdispose: index 0 drops three digits, index 1
// drops six, so the order matters.
constexpr const char* kSuffixes[] = {"K", "M", "B", "T", "aa", "ab", "ac", "ad"};

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The casts to unsigned char are required because std::isspace is undefined for negative char
// values, which bytes above 127 can be.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A real number in the English culture's float style: sign, digits with "," separators in the
// whole part, ".", fraction, exponent. Other texts (hex, "inf", "nan", spaces inside) fail.
template <class T>
std::optional<T> parseReal(std::string_view text) {
  text = trim(text);
  // The text is rebuilt here in the form std::from_chars accepts, so "1,234.5" is parsed as
  // "1234.5".
  std::string plain;
  plain.reserve(text.size());
  bool seenPoint = false;
  bool seenExponent = false;
  bool seenDigit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      seenDigit = true;
      plain += c;
    } else if (c == ',' && seenDigit && !seenPoint && !seenExponent) {
      continue;
    } else if (c == '.' && !seenPoint && !seenExponent) {
      seenPoint = true;
      plain += c;
    } else if ((c == 'e' || c == 'E') && seenDigit && !seenExponent) {
      seenExponent = true;
      plain += c;
    } else if ((c == '-' || c == '+') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E')) {
      // A plus is accepted but dropped, since std::from_chars rejects a leading one.
      if (c == '-') plain += c;
    } else {
      return std::nullopt;
    }
  }
  if (!seenDigit) return std::nullopt;
  T value{};
  auto r = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
  // Checking the end pointer rejects half-read text: "1e" parses as 1 and stops before the "e".
  // Values out of range for T fail through the error code.
  if (r.ec != std::errc() || r.ptr != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

std::string NumberTool::IntToString(std::int64_t amount) {
  if (amount <= 999) return std::to_string(amount);
  return groupThousands(std::to_string(amount));
}

// Rounds to whole chips, half away from zero: "1234.5" gives "1,235".
std::string NumberTool::FormatChips(std::string_view chips) {
  auto d = DecimalText::parse(chips);
  return d ? d->rounded(0, false).text(true) : "0";
}

// Without ss the text is grouped and has two decimals, "1234.5" giving "1,234.50"; with ss it is
// ungrouped and loses trailing zeros, "1234.50" giving "1234.5".
std::string NumberTool::FormatMoney(std::string_view money, bool ss) {
  auto d = DecimalText::parse(money);
  if (!d) return "0";
  if (!ss) return d->rounded(2, true).text(true);
  DecimalText r = d->rounded(2, false);
  while (!r.fraction.empty() && r.fraction.back() == '0') r.fraction.pop_back();
  return r.text(false);
}

std::string NumberTool::FormatNumerAcc(std::string_view num, int acc) {
  std::size_t point = num.find('.');
  if (point == std::string_view::npos || acc < 0) return std::string(num);
  // Extra decimals are cut, not rounded: "1.239" with acc 2 gives "1.23".
  std::string_view decimals = num.substr(point + 1);
  if (decimals.size() < static_cast<std::size_t>(acc)) return std::string(num);
  return std::string(num.substr(0, point)) + "." +
         std::string(decimals.substr(0, static_cast<std::size_t>(acc)));
}

std::string NumberTool::SimplifyNumber(double num) {
  // Padding keeps the decimal even when it is zero, so 2000000 becomes "2.0M".
  auto oneDecimal = [](double v) { return DecimalText::ofReal(v).rounded(1, true).text(false); };
  if (!std::isfinite(num)) return textOfReal(num);  // no decimal form to shorten
  if (num >= 1e9) return oneDecimal(num / 1e9) + "B";
  if (num >= 1e6) return oneDecimal(num / 1e6) + "M";
  if (num >= 1e3) return oneDecimal(num / 1e3) + "K";
  return textOfReal(num);
}

std::string NumberTool::Numdispose(std::string_view num) {
  if (!allDigits(num)) return std::string(num);
  const std::size_t length = num.size();
  if (length < 4) return std::string(num);
  if (length <= 6) return groupThousands(num);
  // The length is at least 7 here, so the unsigned subtraction cannot wrap. The head keeps three
  // to five digits: "1234567" has group 0 and a head of "1234", and the next digit, 5, rounds it
  // up to "1,235K".
  std::size_t group = (length - 6) / 3;
  // With eight suffixes, 29 digits is the longest number that gets shortened.
  if (group >= std::size(kSuffixes)) return std::string(num);  // longer than the suffix list can name
  std::size_t headLength = (length - 6) % 3 + 3;
  std::string head(num.substr(0, headLength));
  char roundingDigit = num[length - 3 * group - 3];
  if (roundingDigit > '4') {
    std::size_t i = head.size();
    while (i-- > 0) {
      if (head[i] == '9') {
        head[i] = '0';
        // A carry out of the first digit lengthens the head, so "999999999" becomes "1,000M".
        if (i == 0) head.insert(0, "1");
      } else {
        ++head[i];
        break;
      }
    }
  }
  if (head.size() > 3) head = groupThousands(head);
  return head + kSuffixes[group];
}

float NumberExt::ToFloat(std::string_view str, float dft) {
  return parseReal<float>(str).value_or(dft);
}

double NumberExt::ToDouble(std::string_view src, double dft) {
  return parseReal<double>(src).value_or(dft);
}

int NumberExt::ToInt(std::string_view src, int dft) {
  src = trim(src);
  if (!src.empty() && src.front() == '+') src.remove_prefix(1);
  auto v = parseWholeNumber(src);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return dft;
  return static_cast<int>(*v);
}

}  // namespace bingo::foundation
