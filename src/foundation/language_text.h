#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bingo::foundation {

// Language texts by id. The language layer above installs its lookup here so that the
// formatting below it can name texts without including upwards; without one, the id itself
// is the text.
using LanguageLookup = std::function<std::string(std::string_view id)>;

void setLanguageLookup(LanguageLookup lookup);
std::string languageText(std::string_view id);

}  // namespace bingo::foundation
