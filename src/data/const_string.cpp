/*
 * Passes the id to the language lookup and returns its text.
 */
#include "data/const_string.h"

#include "foundation/language_text.h"

namespace bingo::data {

std::string ConstString::GetString(std::string_view str) {
  return foundation::languageText(str);
}

}  // namespace bingo::data
