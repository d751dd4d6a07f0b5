#pragma once

#include <string_view>

namespace bingo::net {

// The debug server address a tester types: "host" or "host:port" (a name or an IPv4 address,
// port 1 to 65535), nothing else: no scheme, path, user or spaces.
bool IsValidServerAddress(std::string_view text);

}  // namespace bingo::net
