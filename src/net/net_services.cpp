#include "net/net_services.h"

namespace bingo::net {

namespace {

// Stands in until the app binds its reactions: the client still runs, with nothing shown.
class NoReactions final : public NetReactions {};

NetServices*& bound() {
  static NetServices* s = nullptr;
  return s;
}

}  // namespace

void NetServices::Bind(NetServices* services) {
  bound() = services;
}

NetServices& NetServices::Get() {
  static NetServices unbound;
  static NoReactions none;
  NetServices& s = bound() ? *bound() : unbound;
  if (!s.reactions) s.reactions = &none;
  return s;
}

}  // namespace bingo::net
