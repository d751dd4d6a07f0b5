/*
 * Checks three text rules with tables of examples: which strings count as a server address, which
 * links may be opened, and how a log line reads after redaction. The loops print the input when a
 * row fails, so the row can be found.
 */
#include <gtest/gtest.h>

#include "engine/web_request.h"
#include "foundation/log_redaction.h"
#include "net/server_address.h"

namespace bingo::net {
namespace {

TEST(ServerAddress, OnlyHostAndOptionalPort) {
  // Ports run from 1 to 65535, so 0 and 65536 fail just outside the range. A colon needs a host
  // before it and a port after it, and a scheme, path or user part is refused.
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true},
      {"192.168.1.20:8080", true},
      {"dev-box.local:1", true},
      {"host:65535", true},
      {"", false},
      {"host:", false},
      {":80", false},
      {"host:0", false},
      {"host:65536", false},
      {"host:80:81", false},
      {"http://host", false},
      {"host/path", false},
      {"user@host", false},
      {"ho st", false},
      {"host;rm -rf", false},
      {"../../etc", false},
      {"-host", false},
      {"a..b", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(IsValidServerAddress(text), ok) << text;
}

TEST(LinkAddresses, WebOnlyAndHttpsOnlyInRelease) {
  // An empty result means the link is accepted. Passing true admits plain http as well, but no
  // other scheme, no empty text and no host with a space.
  EXPECT_EQ(engine::checkLinkUrl("https://store.example/app", false), "");
  EXPECT_EQ(engine::checkLinkUrl("http://store.example/app", true), "");
  EXPECT_NE(engine::checkLinkUrl("http://store.example/app", false), "");
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "intent://x", "", "https://a b/"})
    EXPECT_NE(engine::checkLinkUrl(bad, true), "") << bad;
}

TEST(LogRedaction, SecretsAndAddressesNeverReachALine) {
  // A value ends at `&` or a space, so "abc def" leaves "def" behind. In JSON the quotes go with
  // the value, and the result no longer parses. Mail addresses are masked without any key, in
  // percent-encoded form too.
  const std::pair<const char*, const char*> cases[] = {
      {"email=a.b@example.com&password=abc123&x=1", "email=***&password=***&x=1"},
      {R"({"authorization":"tok-1","data":{"token":"kyc-9","n":2}})",
       R"({"authorization":***,"data":{"token":***,"n":2}})"},
      {"authorization: Bearer-xyz", "authorization: ***"},
      {"creditcardnumber=4111111111111111&creaditcardexpirydate=12/29&countrycode=US",
       "creditcardnumber=***&creaditcardexpirydate=***&countrycode=US"},
      {"contact player%40example.com now", "contact *** now"},
      {"access_token=abc def", "access_token=*** def"},
      {"nothing secret: level=3&score=10", "nothing secret: level=3&score=10"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(foundation::RedactSecrets(in), out) << in;
}

}  // namespace
}  // namespace bingo::net
