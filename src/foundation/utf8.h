#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bingo::foundation {

// The bytes read as UTF-8: invalid sequences become U+FFFD, as a text decoder does.
std::string sanitizeUtf8(std::string_view bytes);

// The number of characters (code points; an invalid byte counts as one).
std::size_t utf8Length(std::string_view text);

// The first n characters.
std::string_view utf8Prefix(std::string_view text, std::size_t n);

}  // namespace bingo::foundation
