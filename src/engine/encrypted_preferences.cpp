#include "engine/encrypted_preferences.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

#include "engine/log.h"

namespace bingo::engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr char kInt = 'i';
constexpr char kFloat = 'f';
constexpr char kString = 's';

struct CipherDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

std::string associatedData(std::string_view key, char type) {
  std::string aad(1, type);
  aad.append(key);
  return aad;
}

bool writeKeyFile(const fs::path& keyFile, const std::uint8_t* bytes, std::size_t n) {
  fs::path tmp = keyFile;
  tmp += ".tmp";
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes, n) == static_cast<ssize_t>(n) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), keyFile.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

EncryptedPreferences::EncryptedPreferences(fs::path storeFile, fs::path keyFile)
    : store_(std::move(storeFile)), key_(loadOrCreateKey(keyFile)) {
  if (!key_) logLine(LogLevel::Error, "encrypted preferences: no key available; secure values are not kept");
}

std::optional<EncryptedPreferences::Key> EncryptedPreferences::loadOrCreateKey(const fs::path& keyFile) {
  std::error_code ec;
  if (keyFile.has_parent_path()) fs::create_directories(keyFile.parent_path(), ec);
  Key key{};
  int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    struct stat st {};
    bool sized = ::fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(key.size()) &&
                 ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    if (sized && (st.st_mode & 077) != 0) {
      logLine(LogLevel::Warning,
              "encrypted preferences: key file was readable by others; restricted to its owner");
      ::fchmod(fd, 0600);
    }
    ::close(fd);
    if (sized) return key;
    std::string aside = keyFile.string() + ".bad-" + std::to_string(std::time(nullptr));
    fs::rename(keyFile, aside, ec);
    logLine(LogLevel::Warning, "encrypted preferences: key file was damaged; moved aside to " + aside +
                                   " and made a new key (earlier secure values read as missing)");
  }
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
  if (!writeKeyFile(keyFile, key.data(), key.size())) {
    logLine(LogLevel::Error, "encrypted preferences: cannot write key file " + keyFile.string());
    return std::nullopt;
  }
  return key;
}

bool EncryptedPreferences::seal(std::string_view key, char type, std::string_view plain) {
  if (!key_) return false;
  std::string out(kNonceSize + plain.size() + kTagSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  if (RAND_bytes(bytes, kNonceSize) != 1) return false;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  std::string aad = associatedData(key, type);
  int len = 0;
  bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_->data(), bytes) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), bytes + kNonceSize, &len,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), bytes + kNonceSize + len, &len) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes + kNonceSize + plain.size()) == 1;
  return ok && store_.setString(key, out);
}

std::optional<std::string> EncryptedPreferences::open(std::string_view key, char type) {
  if (!key_ || !store_.hasKey(key)) return std::nullopt;
  std::string sealed = store_.getString(key);
  if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
  std::size_t n = sealed.size() - kNonceSize - kTagSize;
  auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
  std::string plain(n, '\0');
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  std::string aad = associatedData(key, type);
  int len = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_->data(), bytes) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                              static_cast<int>(aad.size())) == 1 &&
            EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                              bytes + kNonceSize, static_cast<int>(n)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes + kNonceSize + n) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
  if (!ok) return std::nullopt;
  return plain;
}

int EncryptedPreferences::getInt(std::string_view key, int fallback) {
  auto plain = open(key, kInt);
  if (!plain || plain->size() != sizeof(std::int32_t)) return fallback;
  std::int32_t v;
  std::memcpy(&v, plain->data(), sizeof v);
  return v;
}

float EncryptedPreferences::getFloat(std::string_view key, float fallback) {
  auto plain = open(key, kFloat);
  if (!plain || plain->size() != sizeof(float)) return fallback;
  float v;
  std::memcpy(&v, plain->data(), sizeof v);
  return v;
}

std::string EncryptedPreferences::getString(std::string_view key, std::string_view fallback) {
  auto plain = open(key, kString);
  return plain ? *plain : std::string(fallback);
}

bool EncryptedPreferences::setInt(std::string_view key, int value) {
  std::int32_t v = value;
  return seal(key, kInt, std::string_view(reinterpret_cast<const char*>(&v), sizeof v));
}

bool EncryptedPreferences::setFloat(std::string_view key, float value) {
  return seal(key, kFloat, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}

bool EncryptedPreferences::setString(std::string_view key, std::string_view value) {
  return seal(key, kString, value);
}

bool EncryptedPreferences::hasKey(std::string_view key) {
  for (char type : {kInt, kFloat, kString}) {
    if (open(key, type)) return true;
  }
  return false;
}

bool EncryptedPreferences::deleteKey(std::string_view key) {
  return store_.deleteKey(key);
}

bool EncryptedPreferences::deleteAll() {
  return store_.deleteAll();
}

}  // namespace bingo::engine
