#include "foundation/log_redaction.h"

#include <re2/re2.h>

#include <algorithm>
#include <cctype>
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

// Any field: its name, what separates it from its value, and the value.
const RE2& anyField() {
  static const RE2 re("([A-Za-z0-9_.\\-]+)(\"?\\s*[=:]\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^&\\s,;}\"]+)");
  return re;
}

// Names of payment and identity fields, whatever the payment center calls them: anything with
// card, cvv/cvc/cvn, security code, iban or jwt in it, and the parts pan, pin, exp,
// expiry, expiration, cid, ssn or account (as a whole part between "_", "-" or ".").
const RE2& paymentName() {
  static const RE2 re(
      "(?i).*(?:card|cvv|cvc|cvn|security_?code|iban|jwt).*|"
      "(?:.*[_.\\-])?(?:pan|pin|exp|expiry|expiration|cid|ssn|account|acct)(?:[_.\\-].*)?");
  return re;
}

// 13 to 19 digits, optionally in groups split by single spaces or dashes.
const RE2& digitRun() {
  static const RE2 re("\\b(\\d(?:[ \\-]?\\d){12,18})\\b");
  return re;
}

// Three base64url parts, the first one a JSON object's start ("eyJ").
const RE2& jsonWebToken() {
  static const RE2 re("eyJ[A-Za-z0-9_\\-]+\\.[A-Za-z0-9_\\-]+\\.[A-Za-z0-9_\\-]*");
  return re;
}

bool passesLuhn(std::string_view digits) {
  int sum = 0;
  bool twice = false;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    int d = *it - '0';
    if (twice && (d *= 2) > 9) d -= 9;
    sum += d;
    twice = !twice;
  }
  return sum % 10 == 0;
}

// Replaces, in every match of `re`, the whole match or its groups as `redact` decides.
template <class Redact>
std::string replaceMatches(const std::string& text, const RE2& re, int groups, Redact redact) {
  std::string out;
  re2::StringPiece input(text);
  std::vector<re2::StringPiece> parts(static_cast<std::size_t>(groups) + 1);
  std::size_t at = 0;
  while (at <= text.size() &&
         re.Match(input, at, text.size(), RE2::UNANCHORED, parts.data(), static_cast<int>(parts.size()))) {
    const auto begin = static_cast<std::size_t>(parts[0].data() - text.data());
    out.append(text, at, begin - at);
    out += redact(parts);
    at = begin + parts[0].size();
    if (parts[0].empty()) {
      if (at < text.size()) out += text[at];
      ++at;
    }
  }
  if (at < text.size()) out.append(text, at, std::string::npos);
  return out;
}

std::string redactPaymentFields(const std::string& text) {
  return replaceMatches(text, anyField(), 3, [](const std::vector<re2::StringPiece>& p) {
    if (!RE2::FullMatch(p[1], paymentName())) return std::string(p[0]);
    return std::string(p[1]) + std::string(p[2]) + "***";
  });
}

std::string redactCardNumbers(const std::string& text) {
  return replaceMatches(text, digitRun(), 1, [](const std::vector<re2::StringPiece>& p) {
    std::string digits;
    for (char c : p[1])
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return digits.size() >= 13 && digits.size() <= 19 && passesLuhn(digits) ? std::string("***")
                                                                              : std::string(p[0]);
  });
}

}  // namespace

std::string RedactSecrets(std::string_view text) {
  std::string out(text);
  RE2::GlobalReplace(&out, authorizationHeader(), "\\1***");
  RE2::GlobalReplace(&out, schemeAndCredentials(), "\\1***");
  RE2::GlobalReplace(&out, secretField(), "\\1***");
  RE2::GlobalReplace(&out, emailAddress(), "***");
  out = redactPaymentFields(out);
  out = redactCardNumbers(out);
  RE2::GlobalReplace(&out, jsonWebToken(), "***");
  return out;
}

}  // namespace bingo::foundation
