/*
 * Keeps the lookup in a function-local static, built on first use, so even static initializers can
 * install one.
 */
#include "foundation/language_text.h"

namespace bingo::foundation {

namespace {
LanguageLookup& lookup() {
  static LanguageLookup l;
  return l;
}
}  // namespace

void setLanguageLookup(LanguageLookup l) {
  lookup() = std::move(l);
}

std::string languageText(std::string_view id) {
  return lookup() ? lookup()(id) : std::string(id);
}

}  // namespace bingo::foundation
