#pragma once

#include <string>

#include "engine/web_request.h"

namespace bingo::net {

// The certificate check that every backend transfer carries: the peer's chain and host name are
// verified by the TLS stack against the system's trust store (or the given PEM file), TLS 1.2
// or newer; a failed check fails the transfer like any other transfer error.
class RequestCertificate {
 public:
  static engine::WebSecurity Security(std::string caFile = {}) {
    engine::WebSecurity s = engine::defaultWebSecurity();
    s.caFile = std::move(caFile);
    return s;
  }
};

}  // namespace bingo::net
