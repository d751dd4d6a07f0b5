#pragma once

#include <string>
#include <string_view>

namespace bingo::foundation {

// The text with the values of secret fields ("authorization", "token", "password", card
// numbers and expiry dates, and payment fields by their names: "cvv2", "card_exp", "pan",
// "security_code", "iban", "jwt", ...) in query, form, header and JSON form, every e-mail address
// (plain or percent-encoded), and by their shape every card number (13 to 19 digits passing the
// Luhn check, grouped or not) and every JSON web token, replaced by "***". For log lines of
// every build.
std::string RedactSecrets(std::string_view text);

}  // namespace bingo::foundation
