/*
 * Builds the text that each of three signing schemes hashes from a set of fields and its keys, and
 * returns the digest as hex. Each scheme gets its fields from sortedWithout, which drops the
 * unsigned names and orders the rest, then joins them in its own format and passes the text to
 * hexDigest. The order rests on weight and nameBefore, so a change to either changes all three
 * signatures.
 */
#include "tools/devserver/signature_check.h"

#include <openssl/evp.h>

#include <algorithm>
#include <vector>

namespace bingo::devserver {

namespace {

// The digest sets length: SHA-1 gives 20 bytes and so 40 digits, MD5 16 bytes and 32 digits. A
// byte of 175 becomes "af", as 175 / 16 is 10 and 175 % 16 is 15.
std::string hexDigest(const EVP_MD* md, const std::string& text, bool upperCase) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, md, nullptr);
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(digits[digest[i] / 16]);
    out.push_back(digits[digest[i] % 16]);
  }
  return out;
}

std::string base64(const std::string& bytes) {
  if (bytes.empty()) return "";
  // Four characters for every three bytes begun, plus the terminating zero that EVP_EncodeBlock
  // writes but leaves out of n: 4 bytes need 4 * 2 + 1 = 9, and 8 are returned.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  return std::string(out.begin(), out.begin() + n);
}

// Sort weight of one character: punctuation, then digits, then letters regardless of case.
int weight(char c) {
  if (c >= 'a' && c <= 'z') return 1000 + (c - 'a');
  if (c >= 'A' && c <= 'Z') return 1000 + (c - 'A');
  if (c >= '0' && c <= '9') return 500 + (c - '0');
  // The cast keeps bytes above 127 positive, so these weights stay within 255 and below the
  // digits. Thus '_' (95) sorts before '0' (500), unlike in plain ASCII order.
  return static_cast<unsigned char>(c);
}

bool nameBefore(const std::string& a, const std::string& b) {
  std::vector<int> wa, wb;
  for (char c : a) wa.push_back(weight(c));
  for (char c : b) wb.push_back(weight(c));
  if (wa != wb) return std::lexicographical_compare(wa.begin(), wa.end(), wb.begin(), wb.end());
  // Same letters: at the first difference in case, the lower-case one comes first.
  auto diff = std::mismatch(a.begin(), a.end(), b.begin());
  // Equal weights imply equal lengths, so mismatch stays inside b. Identical names give false,
  // which the sort requires.
  return diff.first != a.end() && *diff.first >= 'a' && *diff.first <= 'z';
}

std::vector<std::pair<std::string, std::string>> sortedWithout(const Fields& fields,
                                                               std::initializer_list<const char*> skip) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& f : fields) {
    bool skipped = false;
    for (const char* s : skip) skipped = skipped || f.first == s;
    if (!skipped) out.push_back(f);
  }
  // Repeated names compare as equal, and a stable sort leaves them in the order the multimap held
  // them.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& x, const auto& y) { return nameBefore(x.first, y.first); });
  return out;
}

}  // namespace

std::string FormEncodeValue(const std::string& value) {
  static const std::string kept = "-_.!*()";
  std::string out;
  // Taken as unsigned so that the shift below yields 0 to 15 for high bytes too: 0xC3 becomes
  // "%C3".
  for (unsigned char c : value) {
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (alnum || kept.find(static_cast<char>(c)) != std::string::npos) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      static const char* hex = "0123456789ABCDEF";
      out += {'%', hex[c >> 4], hex[c & 0xF]};
    }
  }
  return out;
}

std::string ExpectedGameSignature(const Fields& fields, const std::string& token,
                                  const std::string& serverKey) {
  std::string pairs;
  for (const auto& [name, value] : sortedWithout(fields, {"signature"}))
    pairs += (pairs.empty() ? "" : "&") + name + "=" + value;
  return hexDigest(EVP_sha1(), token + pairs + serverKey, false);
}

std::string ExpectedCommonSignature(const Fields& fields, const std::string& appKey,
                                    const std::string& secret) {
  std::string text;
  for (const auto& [name, value] : sortedWithout(fields, {"signature", "app_key"}))
    text += name + "=" + FormEncodeValue(value) + "&";
  text += "app_key=" + appKey + secret;
  // Runs after the encoding, so the escapes are lowered as well ("%2F" becomes "%2f"), and so are
  // the key and the secret.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return hexDigest(EVP_md5(), text, true);
}

std::string ExpectedCenterSignature(const Fields& fields, const std::string& secret) {
  std::string text;
  // The "&" of the last pair stays in front of the secret, and an empty value adds nothing between
  // its name and the "&".
  for (const auto& [name, value] : sortedWithout(fields, {"signature"}))
    text += base64(name) + base64(value) + "&";
  return hexDigest(EVP_md5(), text + secret, false);
}

}  // namespace bingo::devserver
