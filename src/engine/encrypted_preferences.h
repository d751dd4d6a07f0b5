#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/preferences.h"
#include "engine/sqlite_preferences.h"

namespace bingo::engine {

// Preferences whose values are sealed with AES-256-GCM before they reach their own SQLite file.
// The key is 32 random bytes in a key file that only the owner may read (created on first use).
// Each value has its own random nonce and is bound to its key name and type, so a value copied
// under another key or read as another type fails to open; a value that fails to open reads as
// missing. Key names themselves are stored as given.
// Only a missing key file, or a damaged one (moved aside as "<key file>.bad-<unix time>"), leads
// to a new key. Any other failure to read the key (no permission, a symbolic link, a folder in
// its place) leaves the key file as it is and makes the store unavailable for this run: values
// read as missing and every write is refused, after one error line.
class EncryptedPreferences final : public Preferences {
 public:
  EncryptedPreferences(std::filesystem::path storeFile, std::filesystem::path keyFile);

  int getInt(std::string_view key, int fallback = 0) override;
  float getFloat(std::string_view key, float fallback = 0.0f) override;
  std::string getString(std::string_view key, std::string_view fallback = {}) override;
  bool setInt(std::string_view key, int value) override;
  bool setFloat(std::string_view key, float value) override;
  bool setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) override;
  bool deleteKey(std::string_view key) override;
  bool deleteAll() override;

  // False when no key could be read or made: the store then reads nothing and keeps nothing.
  bool usable() const { return key_.has_value(); }

 private:
  using Key = std::array<std::uint8_t, 32>;

  static std::optional<Key> loadOrCreateKey(const std::filesystem::path& keyFile);
  std::optional<std::string> open(std::string_view key, char type);
  bool seal(std::string_view key, char type, std::string_view plain);

  SqlitePreferences store_;
  std::optional<Key> key_;
};

}  // namespace bingo::engine
