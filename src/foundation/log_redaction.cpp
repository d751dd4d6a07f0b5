#include "foundation/log_redaction.h"

#include <re2/re2.h>

namespace bingo::foundation {

namespace {

// A secret field's name (any prefix, so "access_token" and "kyc_token" count), an optional
// closing quote, the separator, and its value: a JSON string or a run up to a delimiter.
const RE2& secretField() {
  static const RE2 re(
      "(?i)([A-Za-z_]*(?:authorization|token|password|creditcard[a-z_]*|creaditcard[a-z_]*|card_?number|"
      "cardno|cvv|cvc)\"?\\s*(?:=|:)\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^&\\s,;}\"]+)");
  return re;
}

const RE2& emailAddress() {
  static const RE2 re("[A-Za-z0-9._%+\\-]+(?:@|%40|%2540)[A-Za-z0-9\\-]+(?:\\.[A-Za-z0-9\\-]+)+");
  return re;
}

}  // namespace

std::string RedactSecrets(std::string_view text) {
  std::string out(text);
  RE2::GlobalReplace(&out, secretField(), "\\1***");
  RE2::GlobalReplace(&out, emailAddress(), "***");
  return out;
}

}  // namespace bingo::foundation
