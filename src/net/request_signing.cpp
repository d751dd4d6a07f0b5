/*
 * Puts request parameters in a fixed name order and derives three kinds of signature from them.
 * The signers share SortedByName, because signed text depends on pair order. Each returns the
 * sorted pairs and the joined text beside the signature. The game-server text keeps values raw,
 * while the other two form-encode them.
 */
#include "net/request_signing.h"

#include <algorithm>
#include <cctype>

#include "foundation/game_tool.h"

namespace bingo::net {

namespace {

using foundation::GameTool;

// Symbols first, then digits, then letters (case folded).
int primaryClass(unsigned char c) {
  if (std::isalpha(c)) return 2;
  if (std::isdigit(c)) return 1;
  return 0;
}

int comparePrimary(unsigned char a, unsigned char b) {
  int ca = primaryClass(a), cb = primaryClass(b);
  // A class difference decides at once: "_" sorts before "1" although its byte value is higher.
  if (ca != cb) return ca < cb ? -1 : 1;
  unsigned char la = static_cast<unsigned char>(std::tolower(a));
  unsigned char lb = static_cast<unsigned char>(std::tolower(b));
  // Zero also means "equal but for case", as for "a" and "A", so the caller has to break that tie.
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

const char kHex[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, unsigned char c) {
  // The high four bits give the first digit and the low four the second: "/" (0x2F) becomes "%2F".
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool CultureNameLess(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int p = comparePrimary(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i]));
    if (p != 0) return p < 0;
  }
  // When one name is a prefix of the other, the shorter comes first: "app" before "app_key".
  if (a.size() != b.size()) return a.size() < b.size();
  // Equal but for case: the first lower-case letter facing an upper-case one sorts first.
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
  }
  // Identical names are not less than each other, which the sort's strict ordering requires.
  return false;
}

Params SortedByName(Params params) {
  // The stable sort keeps repeated names in insertion order, so the signed text is the same on
  // every run.
  std::stable_sort(params.begin(), params.end(),
                   [](const auto& x, const auto& y) { return CultureNameLess(x.first, y.first); });
  return params;
}

std::string UrlFormEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      // Multi-byte characters are escaped byte by byte: the UTF-8 bytes C3 A9 become "%C3%A9".
      appendEscaped(out, c);
    }
  }
  return out;
}

std::string PercentEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Unlike the form encoding, a space lands here as "%20", and so do ! * ( ).
      appendEscaped(out, c);
    }
  }
  return out;
}

GameServerSignature SignGameServer(const Params& forms, std::string_view serverKey,
                                   const std::string* token) {
  GameServerSignature out;
  for (const auto& p : forms)
    if (p.first != "signature") out.sorted.push_back(p);
  out.sorted = SortedByName(std::move(out.sorted));
  for (const auto& [name, value] : out.sorted) {
    if (!out.query.empty()) out.query += '&';
    out.query += name;
    out.query += '=';
    out.query += value;
  }
  // A null token signs like an empty one. With b=2, a=1, token "T" and key "K", the hashed text is
  // "Ta=1&b=2K".
  std::string text = token ? *token : std::string();
  text += out.query;
  text += serverKey;
  out.signature = GameTool::SHA1_Encrypt(text);
  return out;
}

CommonSignature SignCommon(const Params& params, std::string_view appKey, std::string_view secret) {
  CommonSignature out;
  out.sorted = SortedByName(params);
  for (const auto& [name, value] : out.sorted) {
    out.paramText += name;
    out.paramText += '=';
    out.paramText += UrlFormEncode(value);
    out.paramText += '&';
  }
  out.paramText += "app_key=";
  out.paramText += appKey;
  // Lower-casing also folds the secret and the escapes, so "%2F" is hashed as "%2f"; paramText
  // itself keeps its case.
  out.signature = upper(GameTool::EncryptString(lower(out.paramText + std::string(secret))));
  return out;
}

CenterSignature SignCenter(const Params& params, std::string_view secret) {
  CenterSignature out;
  out.sorted = SortedByName(params);
  std::string text;
  for (const auto& [name, value] : out.sorted) {
    out.paramText += name;
    out.paramText += '=';
    out.paramText += UrlFormEncode(value);
    out.paramText += '&';
    // The hash covers the raw name and value, not the encoded ones: a=1 adds "YQ==MQ==&" here and
    // "a=1&" to paramText.
    text += GameTool::Base64Encode(name);
    text += GameTool::Base64Encode(value);
    text += '&';
  }
  text += secret;
  out.signature = GameTool::EncryptString(text);
  return out;
}

}  // namespace bingo::net
