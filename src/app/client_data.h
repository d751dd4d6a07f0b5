#pragma once

#include <filesystem>

#include "engine/encrypted_preferences.h"
#include "engine/sqlite_preferences.h"

namespace bingo::app {

// The player data of one run of the client: the plain store and the encrypted store (with its
// key file) in the data folder, bound as the stores of GameData and LocalDataTool for as long as
// this object lives. Open it once at start-up, before anything reads the player data.
class ClientData {
 public:
  static constexpr const char* kPlainFile = "preferences.db";
  static constexpr const char* kSecureFile = "secure_preferences.db";
  static constexpr const char* kKeyFile = "secure_preferences.key";
  // The client's own count of its runs, in the plain store.
  static constexpr const char* kRunCountKey = "app_sample_rounds_played";

  explicit ClientData(const std::filesystem::path& dataDir);
  ~ClientData();
  ClientData(const ClientData&) = delete;
  ClientData& operator=(const ClientData&) = delete;

  engine::SqlitePreferences& plain() { return plain_; }
  engine::EncryptedPreferences& secure() { return secure_; }

  // Counts this run and gives its number (1 on a fresh install); stays at the largest int once
  // there.
  int CountRun();

 private:
  engine::SqlitePreferences plain_;
  engine::EncryptedPreferences secure_;
};

}  // namespace bingo::app
