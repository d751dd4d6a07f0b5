#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bingo::net {

// Parameters in insertion order, name to value.
using Params = std::vector<std::pair<std::string, std::string>>;

// The culture-aware order of parameter names: symbols before digits before letters, letters
// compared without regard to case first, then a lower-case letter before its upper-case form.
// For names made of lower-case letters and "_" this is byte order.
bool CultureNameLess(std::string_view a, std::string_view b);
Params SortedByName(Params params);

// URL form encoding: letters, digits and - _ . ! * ( ) kept, space as "+", every other byte as
// "%XX" with upper-case hexadecimal digits.
std::string UrlFormEncode(std::string_view text);
// Percent-encoding for a query on the wire: only the unreserved characters kept.
std::string PercentEncode(std::string_view text);

// The game server's scheme: name=value pairs in name order, raw values, joined with "&" (the
// query text), then the server key appended and, when signing with a token, the token in front;
// the lower-case hexadecimal SHA-1 of that text. A parameter named "signature" is left out.
struct GameServerSignature {
  Params sorted;
  std::string query;
  std::string signature;
};
GameServerSignature SignGameServer(const Params& forms, std::string_view serverKey, const std::string* token);

// The common analytics backend's scheme: sorted pairs with URL-form-encoded values, then
// "app_key=KEY" last, joined with "&"; the upper-case hexadecimal MD5 of the lower-cased
// (text + secret).
struct CommonSignature {
  Params sorted;
  std::string paramText;
  std::string signature;
};
CommonSignature SignCommon(const Params& params, std::string_view appKey, std::string_view secret);

// The payment and support centers' scheme: the parameter text of sorted, URL-form-encoded pairs
// each followed by "&", and the lower-case hexadecimal MD5 of Base64(name) + Base64(value) + "&"
// per pair, followed by the secret.
struct CenterSignature {
  Params sorted;
  std::string paramText;
  std::string signature;
};
CenterSignature SignCenter(const Params& params, std::string_view secret);

}  // namespace bingo::net
