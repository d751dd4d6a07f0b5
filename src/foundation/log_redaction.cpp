#include "foundation/log_redaction.h"

#include <re2/re2.h>

#include <string>

namespace bingo::foundation {

namespace {

// The names of secret fields, with any prefix ("access_token", "kyc_token", "Proxy-Authorization").
constexpr std::string_view kSecretName =
    "[A-Za-z_-]*(?:authorization|token|password|creditcard[a-z_]*|creaditcard[a-z_]*|card_?number|"
    "cardno|cvv|cvc)";

std::string secretPattern(std::string_view separator, std::string_view value) {
  return "(?i)(" + std::string(kSecretName) + "\"?\\s*" + std::string(separator) + "\\s*)(" +
         std::string(value) + ")";
}

// A header line "Authorization: <scheme> <credentials>": the whole value to the end of the line
// is the secret, whatever the scheme and however many words or parameters follow it.
const RE2& authorizationHeader() {
  static const RE2 re("(?i)([A-Za-z_-]*authorization[ \\t]*:[ \\t]*)([^\"\\s][^\\r\\n]*)");
  return re;
}

// After ":", a scheme word before the credentials ("token: Bearer abc") belongs to the value.
const RE2& schemeAndCredentials() {
  static const RE2 re(secretPattern(":", "[A-Za-z][A-Za-z0-9._~+/-]*[ \\t]+[^&\\s,;}\"]+"));
  return re;
}

// A secret field's name, an optional closing quote, the separator, and its value: a JSON string
// or a run up to a delimiter.
const RE2& secretField() {
  static const RE2 re(secretPattern("(?:=|:)", "\"(?:[^\"\\\\]|\\\\.)*\"|[^&\\s,;}\"]+"));
  return re;
}

const RE2& emailAddress() {
  static const RE2 re("[A-Za-z0-9._%+\\-]+(?:@|%40|%2540)[A-Za-z0-9\\-]+(?:\\.[A-Za-z0-9\\-]+)+");
  return re;
}

}  // namespace

std::string RedactSecrets(std::string_view text) {
  std::string out(text);
  RE2::GlobalReplace(&out, authorizationHeader(), "\\1***");
  RE2::GlobalReplace(&out, schemeAndCredentials(), "\\1***");
  RE2::GlobalReplace(&out, secretField(), "\\1***");
  RE2::GlobalReplace(&out, emailAddress(), "***");
  return out;
}

}  // namespace bingo::foundation
