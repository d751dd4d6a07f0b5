/*
 * Checks the syntax of a typed host and optional port, without looking the name up.
 */
#include "net/server_address.h"

#include <cctype>

namespace bingo::net {

bool IsValidServerAddress(std::string_view text) {
  std::string_view host = text, port;
  // Splitting at the first colon puts a second one into the port, where the digit test rejects it.
  if (auto colon = text.find(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    // Five digits at most keep the value within 99999, so the sum below cannot overflow.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
  }
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' || host.back() == '.' ||
      host.back() == '-')
    return false;
  char previous = 0;
  for (char c : host) {
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    if (!ok || (c == '.' && previous == '.')) return false;
    previous = c;
  }
  return true;
}

}  // namespace bingo::net
