/*
 * Walks byte strings as UTF-8 and carries on past bad input. One validator decides how many bytes
 * form the character at a position, and the three public functions step by its answer, taking a
 * single byte where it reports 0. Sharing that rule keeps repairing, counting and cutting in
 * agreement on where characters begin.
 */
#include "foundation/utf8.h"

namespace bingo::foundation {

namespace {

// Length of the valid sequence at s[i], or 0 when the bytes there are not valid UTF-8.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = at(i);
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past a sequence cut off at the
  // end.
  if (i + n > s.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  }
  return n;
}

}  // namespace

std::string sanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = sequenceLength(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Skips one byte only, so E2 82 41 gives two replacement characters and still keeps the A.
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    std::size_t n = sequenceLength(text, i);
    i += n == 0 ? 1 : n;
  }
  return count;
}

std::string_view utf8Prefix(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < n; ++count) {
    std::size_t len = sequenceLength(text, i);
    i += len == 0 ? 1 : len;
  }
  return text.substr(0, i);
}

}  // namespace bingo::foundation
