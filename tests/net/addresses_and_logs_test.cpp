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

// Every field name the redaction knows, in every shape it reaches a log line: query and form
// ("name=value"), header ("Name: value", with or without an auth scheme), JSON strings and
// numbers, any case and any prefix. The whole value goes, never only its first word.
TEST(LogRedaction, EveryNameAndShapeLosesItsWholeValue) {
  const std::pair<const char*, const char*> cases[] = {
      // Headers: the scheme and the credentials together.
      {"authorization: Bearer abc123secret", "authorization: ***"},
      {"Authorization: tok 123", "Authorization: ***"},
      {"Authorization: Basic dXNlcjpwYXNz", "Authorization: ***"},
      {"Proxy-Authorization: Digest username=\"u\", response=\"9f0e\"", "Proxy-Authorization: ***"},
      {"AUTHORIZATION:Bearer x\r\nHost: example.org", "AUTHORIZATION:***\r\nHost: example.org"},
      {"token: Bearer abc, level=3", "token: ***, level=3"},
      {"authorization=Bearer%20abc&x=1", "authorization=***&x=1"},
      // Query and form fields, each name.
      {"token=t1&access_token=t2&kyc_token=t3", "token=***&access_token=***&kyc_token=***"},
      {"password=p%40ss&Password=Q", "password=***&Password=***"},
      {"creditcardnumber=4111111111111111&creaditcardexpirydate=12%2F29",
       "creditcardnumber=***&creaditcardexpirydate=***"},
      {"card_number=5500005555555559&cardnumber=340000000000009&cardno=6011000000000004",
       "card_number=***&cardnumber=***&cardno=***"},
      {"cvv=123&cvc=4567&CVV=999", "cvv=***&cvc=***&CVV=***"},
      {"x=1;cvc=321;y=2", "x=1;cvc=***;y=2"},
      // JSON: strings (with escaped quotes) and bare numbers.
      {R"({"cvv":"123","cvc":456,"card_number":"4111 1111 1111 1111"})",
       R"({"cvv":***,"cvc":***,"card_number":***})"},
      {R"({"password": "a\"b,c}", "n": 1})", R"({"password": ***, "n": 1})"},
      {R"({"creditcardnumber":4111111111111111,"email":"p@example.com"})",
       R"({"creditcardnumber":***,"email":"***"})"},
      // E-mail addresses, plain and percent-encoded once or twice.
      {"mail a.b+c@mail.example.co.uk done", "mail *** done"},
      {"to=x%40example.com&cc=y%2540example.org", "to=***&cc=***"},
      // Near misses stay.
      {"tokens=5&level=3", "tokens=5&level=3"},
      {"cardholder=Ann", "cardholder=***"},  // the holder's name is card data too
      {"score: 100, daub_score: 60", "score: 100, daub_score: 60"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(foundation::RedactSecrets(in), out) << in;
}

TEST(LogRedaction, PaymentParametersByNameAndCardNumbersAndTokensByShape) {
  const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl";
  const std::pair<std::string, std::string> cases[] = {
      // Names the payment center may use, in query, form, JSON and header form.
      {"cvv2=123&card_exp=12%2F27&pan=5500005555555559&amount=10",
       "cvv2=***&card_exp=***&pan=***&amount=10"},
      {R"({"security_code":"987","iban":"DE89370400440532013000","card":"visa","currency":"USD"})",
       R"({"security_code":***,"iban":***,"card":***,"currency":"USD"})"},
      {"exp_month=12&exp_year=2029&pin=0000&card_holder=A+B", "exp_month=***&exp_year=***&pin=***&card_holder=***"},
      {"jwt: " + jwt, "jwt: ***"},
      // Card numbers and tokens by their shape, whatever they are called.
      {"note=4111111111111111&x=1", "note=***&x=1"},
      {"paid with 4111 1111 1111 1111 today", "paid with *** today"},
      {"ref 4111-1111-1111-1111.", "ref ***."},
      {"session " + jwt + " ok", "session *** ok"},
      // What only looks alike stays: not Luhn-valid, too short, a timestamp, words with "pan" or
      // "exp" inside.
      {"order=4111111111111112&t=1767225600", "order=4111111111111112&t=1767225600"},
      {"company=acme&expand=1&spin=3&timezone=UTC", "company=acme&expand=1&spin=3&timezone=UTC"},
      {"id=123456789012", "id=123456789012"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(foundation::RedactSecrets(in), out) << in;
}

}  // namespace
}  // namespace bingo::net
