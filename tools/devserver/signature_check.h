#pragma once

#include <map>
#include <string>

namespace bingo::devserver {

// The stand-in's own reading of the three signing schemes; it shares no code with the client's
// signing so that a fault in one is caught by the other.
using Fields = std::multimap<std::string, std::string>;

// The game server: SHA-1 (lower-case hex) of token + sorted raw name=value pairs joined with "&"
// + server key; "signature" itself is not signed.
std::string ExpectedGameSignature(const Fields& fields, const std::string& token,
                                  const std::string& serverKey);
// The common backend: upper-case hex MD5 of lower-case(sorted encoded pairs, "app_key=KEY" last,
// joined with "&", then the secret). "app_key" and "signature" are not among the sorted pairs.
std::string ExpectedCommonSignature(const Fields& fields, const std::string& appKey,
                                    const std::string& secret);
// The payment and support centers: lower-case hex MD5 of Base64(name)Base64(value)"&" per
// sorted pair, then the secret; "signature" is not signed.
std::string ExpectedCenterSignature(const Fields& fields, const std::string& secret);

// Form encoding as the common backend and the centers sign it.
std::string FormEncodeValue(const std::string& value);

}  // namespace bingo::devserver
