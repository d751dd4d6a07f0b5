#pragma once

#include <string>
#include <string_view>

namespace bingo::foundation {

// The text with the values of secret fields ("authorization", "token", "password", card
// numbers and expiry dates) in query, form, header and JSON form, and every e-mail address
// (plain or percent-encoded), replaced by "***". For log lines of every build.
std::string RedactSecrets(std::string_view text);

}  // namespace bingo::foundation
