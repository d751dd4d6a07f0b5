// Signatures worked out by hand from each scheme's rules (the signing text written out below,
// its digest taken with the standard sha1sum/md5sum tools), checked against the client's signing
// and against the stand-in server's own checks.
#include <gtest/gtest.h>

#include "net/request_signing.h"
#include "tools/devserver/signature_check.h"

namespace bingo::net {
namespace {

devserver::Fields asFields(const Params& p) {
  return devserver::Fields(p.begin(), p.end());
}

struct GameVector {
  const char* name;
  Params params;
  const char* key;
  const char* token;  // null: signed without a token
  const char* query;  // the signed pairs, by hand
  const char* signature;
};

TEST(SigningVectors, GameServerScheme) {
  const char* key = "devGPserverKey000000000000000001";
  const Params defaults = {{"udid", "dev-udid-1"},
                           {"bundle_id", "com.bingo.client"},
                           {"version", "48"},
                           {"timestamp", "1700000000"},
                           {"skill", "3"}};
  const GameVector vectors[] = {
      // sha1("bundle_id=com.bingo.client&skill=3&timestamp=1700000000&udid=dev-udid-1&version=48" + key)
      {"defaults and a parameter, no token", defaults, key, nullptr,
       "bundle_id=com.bingo.client&skill=3&timestamp=1700000000&udid=dev-udid-1&version=48",
       "924390deaaefb4ab668182d73b4cf809e0f7935c"},
      // sha1("tok123" + the same text)
      {"the token in front", defaults, key, "tok123",
       "bundle_id=com.bingo.client&skill=3&timestamp=1700000000&udid=dev-udid-1&version=48",
       "bfc24bc067df2e06d53d4979c11bace5567a3e41"},
      // sha1("a=x&y&b=1=2 3K"): raw values, and a caller's "signature" is not signed
      {"raw values with & = and space",
       {{"signature", "zzz"}, {"b", "1=2 3"}, {"a", "x&y"}},
       "K",
       nullptr,
       "a=x&y&b=1=2 3",
       "f54cd6a300820653ae7549d68300bb3d8c8be3dc"},
      // sha1("TK")
      {"no parameters", {}, "K", "T", "", "344f8584666fac901e43b3c363d16bf197d6f57b"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.name);
    std::string token = v.token ? v.token : "";
    GameServerSignature s = SignGameServer(v.params, v.key, v.token ? &token : nullptr);
    EXPECT_EQ(s.query, v.query);
    EXPECT_EQ(s.signature, v.signature);
    EXPECT_EQ(devserver::ExpectedGameSignature(asFields(v.params), token, v.key), v.signature);
  }
}

TEST(SigningVectors, CommonBackendScheme) {
  const char* appKey = "devGPgeneral0001";
  const char* secret = "devGPgeneralSecret00000000000001";
  // md5(lower("content=a+b%26c&nonce=abc123&user_id=0&app_key=devGPgeneral0001" + secret)), upper-case
  const char* expected = "7EA6B9382D9C83D137A10E21B5828470";
  for (const char* content : {"a b&c", "A B&C"}) {
    SCOPED_TRACE(content);
    Params p = {{"user_id", "0"}, {"content", content}, {"nonce", "abc123"}};
    CommonSignature s = SignCommon(p, appKey, secret);
    EXPECT_EQ(s.signature, expected);
    EXPECT_EQ(devserver::ExpectedCommonSignature(asFields(p), appKey, secret), expected);
  }
  CommonSignature s =
      SignCommon({{"user_id", "0"}, {"content", "a b&c"}, {"nonce", "abc123"}}, appKey, secret);
  EXPECT_EQ(s.paramText, "content=a+b%26c&nonce=abc123&user_id=0&app_key=devGPgeneral0001");
}

TEST(SigningVectors, CenterScheme) {
  // The support center's KYC call: names sort without regard to case; an empty value adds only
  // Base64 of its name. Signed text, by hand:
  // YXBwX2tleQ==ZGV2U3VwcG9ydFRlc3QwMQ==&ZXh0ZXJuYWxVc2VySWQ=dTE=&bGV2ZWxOYW1lYmFzaWMga3lj&
  // bm9uY2U=bjBuY2U=&dGltZXN0YW1wMTcwMDAwMDAwMA==&dGltZXpvbmU=&devSupportSecretTest000000000001
  Params kyc = {{"externalUserId", "u1"}, {"levelName", "basic kyc"},  {"nonce", "n0nce"},
                {"timezone", ""},         {"timestamp", "1700000000"}, {"app_key", "devSupportTest01"}};
  const char* secret = "devSupportSecretTest000000000001";
  CenterSignature s = SignCenter(kyc, secret);
  EXPECT_EQ(s.paramText,
            "app_key=devSupportTest01&externalUserId=u1&levelName=basic+kyc&nonce=n0nce&timestamp=1700000000&"
            "timezone=&");
  EXPECT_EQ(s.signature, "9b568490b0c7d02e3eb3ef73eab2b8be");
  EXPECT_EQ(devserver::ExpectedCenterSignature(asFields(kyc), secret), s.signature);

  // A lower-case letter before its upper-case form: alpha, beta, Beta.
  // md5("YWxwaGE=MQ==&YmV0YQ==Mg==&QmV0YQ==Mw==&sec")
  Params cased = {{"Beta", "3"}, {"alpha", "1"}, {"beta", "2"}};
  EXPECT_EQ(SignCenter(cased, "sec").signature, "8c36624c04fd44ab4563620559afe913");
  EXPECT_EQ(devserver::ExpectedCenterSignature(asFields(cased), "sec"), "8c36624c04fd44ab4563620559afe913");
}

TEST(SigningVectors, NameOrderAndEncodings) {
  EXPECT_TRUE(CultureNameLess("a_b", "ab"));  // byte order for lower-case letters and "_"
  EXPECT_TRUE(CultureNameLess("levelName", "nonce"));
  EXPECT_TRUE(CultureNameLess("beta", "Beta"));
  EXPECT_FALSE(CultureNameLess("Beta", "beta"));
  EXPECT_TRUE(CultureNameLess("time", "timestamp"));
  EXPECT_EQ(UrlFormEncode("a b&c=d-_.!*()~é"), "a+b%26c%3Dd-_.!*()%7E%C3%A9");
  EXPECT_EQ(devserver::FormEncodeValue("a b&c=d-_.!*()~é"), "a+b%26c%3Dd-_.!*()%7E%C3%A9");
  EXPECT_EQ(PercentEncode("a b&c+d~"), "a%20b%26c%2Bd~");
}

}  // namespace
}  // namespace bingo::net
