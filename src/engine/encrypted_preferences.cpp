/*
 * Seals each value under a key loaded once at construction, then hands the result to the SQLite
 * store as a string. The setters turn a value into bytes and call seal; the getters call open and
 * fall back when it yields nothing. Both sides build the same associated data from type and key
 * name, which ties a value to its place. An empty key_ is the shared off switch that makes reads
 * miss and writes fail.
 */
#include "engine/encrypted_preferences.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

#include "engine/log.h"
#include "engine/owner_only_files.h"

namespace bingo::engine {

namespace fs = std::filesystem;

namespace {

// Twelve bytes is OpenSSL's default nonce length for GCM, so no call sets it; another size would
// need one.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// These letters are authenticated with stored values, so changing one makes existing values of
// that type unreadable.
constexpr char kInt = 'i';
constexpr char kFloat = 'f';
constexpr char kString = 's';

struct CipherDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// The type takes exactly one leading byte, so type and key name can't run together ambiguously:
// 'i' with "coins" gives "icoins".
std::string associatedData(std::string_view key, char type) {
  std::string aad(1, type);
  aad.append(key);
  return aad;
}

std::string describe(int err) {
  return std::error_code(err, std::generic_category()).message();
}

// Writes a new key file: a temporary file, synced, renamed over the target, then the folder
// synced so that the rename itself survives a crash.
bool writeKeyFile(const fs::path& keyFile, const std::uint8_t* bytes, std::size_t n) {
  fs::path tmp = keyFile;
  tmp += ".tmp";
  ::unlink(tmp.c_str());
  // The unlink clears a leftover from an interrupted run, which O_EXCL would otherwise refuse. The
  // file is created with owner-only permissions, so the key is never on disk with wider ones.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write counts as failure, so a partial key is never renamed into place.
  bool ok = ::write(fd, bytes, n) == static_cast<ssize_t>(n) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), keyFile.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The key file is already in place by now, so a failed folder sync warns without discarding the
  // key.
  if (std::error_code ec = syncFolder(keyFile.parent_path())) {
    logLine(LogLevel::Warning, "encrypted preferences: cannot sync the key file's folder: " + ec.message());
  }
  return true;
}

}  // namespace

EncryptedPreferences::EncryptedPreferences(fs::path storeFile, fs::path keyFile)
    : store_(std::move(storeFile)), key_(loadOrCreateKey(keyFile)) {}

// Opening the file decides the path: success leads to checks and a read, ENOENT goes straight to
// making a key, and other errors give up. A present file leads to a new key only after it has been
// moved aside.
std::optional<EncryptedPreferences::Key> EncryptedPreferences::loadOrCreateKey(const fs::path& keyFile) {
  const std::string unavailable =
      "; secure values are unavailable for this run and the key file is left as it is";
  if (keyFile.has_parent_path()) {
    if (std::error_code ec = makeOwnerOnlyFolders(keyFile.parent_path())) {
      logLine(LogLevel::Error, "encrypted preferences: cannot make folder " + keyFile.parent_path().string() +
                                   ": " + ec.message() + "; secure values are not kept");
      return std::nullopt;
    }
  }
  Key key{};
  // O_NONBLOCK: a pipe in its place must not hang the start-up.
  int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  // Saved at once, because later calls may overwrite errno.
  const int openErr = errno;
  if (fd < 0 && openErr != ENOENT) {
    // No permission, a symbolic link, ...: the key may be fine, so it is never replaced here.
    logLine(LogLevel::Error, "encrypted preferences: cannot open key file " + keyFile.string() + ": " +
                                 describe(openErr) + unavailable);
    return std::nullopt;
  }
  if (fd >= 0) {
    // Examines the open descriptor rather than the path, so the check and the read concern the
    // same file.
    struct stat st {};
    bool statOk = ::fstat(fd, &st) == 0;
    int statErr = errno;
    if (!statOk || !S_ISREG(st.st_mode)) {
      ::close(fd);
      std::string what = statOk ? std::string("not a regular file") : describe(statErr);
      logLine(LogLevel::Error,
              "encrypted preferences: key file " + keyFile.string() + ": " + what + unavailable);
      return std::nullopt;
    }
    // A wrong size skips the read and leaves got at 0, which is handled as damage; -1 means a read
    // error and keeps the file. A 31-byte file is therefore moved aside.
    ssize_t got = st.st_size == static_cast<off_t>(key.size()) ? ::read(fd, key.data(), key.size()) : 0;
    int readErr = errno;
    bool sized = got == static_cast<ssize_t>(key.size());
    // The mask picks the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0.
    if (sized && (st.st_mode & 077) != 0) {
      logLine(LogLevel::Warning,
              "encrypted preferences: key file was readable by others; restricted to its owner");
      ::fchmod(fd, 0600);
    }
    ::close(fd);
    if (sized) return key;
    if (got < 0) {
      logLine(LogLevel::Error, "encrypted preferences: cannot read key file " + keyFile.string() + ": " +
                                   describe(readErr) + unavailable);
      return std::nullopt;
    }
    std::error_code ec;
    std::string aside = keyFile.string() + ".bad-" + std::to_string(std::time(nullptr));
    fs::rename(keyFile, aside, ec);
    if (ec) {
      logLine(LogLevel::Error, "encrypted preferences: key file was damaged and cannot be moved aside: " +
                                   ec.message() + unavailable);
      return std::nullopt;
    }
    logLine(LogLevel::Warning, "encrypted preferences: key file was damaged; moved aside to " + aside +
                                   " and made a new key (earlier secure values read as missing)");
  }
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    logLine(LogLevel::Error,
            "encrypted preferences: no random bytes for a new key; secure values are not kept");
    return std::nullopt;
  }
  // The key is handed out only once it is on disk; otherwise values sealed in this run could not
  // be opened in the next.
  if (!writeKeyFile(keyFile, key.data(), key.size())) {
    logLine(LogLevel::Error, "encrypted preferences: cannot write key file " + keyFile.string() +
                                 "; secure values are not kept");
    return std::nullopt;
  }
  return key;
}

bool EncryptedPreferences::seal(std::string_view key, char type, std::string_view plain) {
  if (!key_) return false;
  // The layout is nonce, ciphertext, tag. GCM keeps the length of the text, so a 4-byte int takes
  // 12 + 4 + 16 = 32 bytes.
  std::string out(kNonceSize + plain.size() + kTagSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  // Drawn anew for each write, even of an unchanged value, because GCM loses its protection when a
  // nonce repeats under one key.
  if (RAND_bytes(bytes, kNonceSize) != 1) return false;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  std::string aad = associatedData(key, type);
  int len = 0;
  // The order is fixed: the update with null output feeds the associated data, the next encrypts
  // the text, and the tag can be fetched only after the final step. The && chain stops at the
  // first failure.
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
  // Guards the unsigned subtraction below from wrapping. Exactly 28 bytes is valid and holds an
  // empty text.
  if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
  std::size_t n = sealed.size() - kNonceSize - kTagSize;
  auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
  std::string plain(n, '\0');
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  std::string aad = associatedData(key, type);
  int len = 0;
  // Mirrors seal, but the expected tag must be set before the final step, which checks it. Until
  // that step succeeds the decrypted bytes are unverified, so a failure drops them all.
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
  // The size must match before memcpy fills the integer; the copy also avoids reading through a
  // misaligned pointer.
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
  // Fixes the stored width at 4 bytes, in the machine's own byte order.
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
  // The store doesn't tell the type, so each one is tried by decrypting. A stored value that fails
  // under all three counts as absent.
  for (char type : {kInt, kFloat, kString}) {
    if (open(key, type)) return true;
  }
  return false;
}

// Without the key nothing is written, deletions included: the values may open again next run.
bool EncryptedPreferences::deleteKey(std::string_view key) {
  return key_ && store_.deleteKey(key);
}

bool EncryptedPreferences::deleteAll() {
  return key_ && store_.deleteAll();
}

}  // namespace bingo::engine
