/*
 * Runs one-off web transfers that need no owner, shapes form posts and draws random text. A
 * response reaches the caller's function even without a web client, as a network error.
 */
#include "net/backend_transfer.h"

#include <openssl/rand.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "foundation/basic_events_dispatcher.h"
#include "net/net_services.h"

namespace bingo::net {

namespace {

// The bound must not be 0, as it is used as a divisor.
std::uint32_t secureBelow(std::uint32_t bound) {
  // Rejection sampling keeps every value equally likely.
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  for (;;) {
    std::uint32_t v = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
      throw std::runtime_error("the secure random source failed");
    // For bound 36 the limit is 4294967292, a multiple of 36, so the four highest draws are thrown
    // away and drawn again.
    if (v < limit) return v % bound;
  }
}

}  // namespace

void StartBackendTransfer(engine::WebRequest request, std::function<void(const engine::WebResponse&)> done) {
  engine::WebClient* web = NetServices::Get().web;
  if (!web) {
    foundation::BasicEventsDispatcher::executeAction([done] {
      engine::WebResponse r;
      r.networkError = true;
      r.error = "no web client in this process";
      done(r);
    });
    return;
  }
  // The transfer holds its completion; the completion holds the transfer until it has run.
  auto keep = std::make_shared<std::shared_ptr<engine::WebTransfer>>();
  *keep = web->start(std::move(request), [keep, done](const engine::WebResponse& r) {
    done(r);
    keep->reset();
  });
}

engine::WebRequest FormPost(std::string url, const Params& fields) {
  engine::WebRequest r;
  r.method = "POST";
  r.url = std::move(url);
  r.form = fields;
  return r;
}

std::string SecureRandomString(int min, int max) {
  static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  if (min < 0) min = 0;
  if (max < min) max = min;
  // Both ends are included: 6 and 16 draw 0 to 10 and give lengths 6 to 16. A negative min counts
  // as 0, and a max below min gives exactly min characters.
  const int length = min + static_cast<int>(secureBelow(static_cast<std::uint32_t>(max - min + 1)));
  std::string out;
  for (int i = 0; i < length; ++i) out += kChars[secureBelow(36)];
  return out;
}

}  // namespace bingo::net
