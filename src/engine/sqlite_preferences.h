#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bingo::engine {

// Preferences in one SQLite file (write-ahead log, every write synced before it returns, so a
// process killed right after a write keeps it). The file and the folders made for it are for
// the owner only. A store file that is corrupt or not a database is moved aside
// ("<file>.corrupt-<unix time>") with a log line and a fresh store starts. A file held by another
// connection is waited for up to the busy time-out; when it stays held, or cannot be opened for
// any other reason, the store lives in memory for this run (with a log line) and the file is
// left as it is.
class SqlitePreferences final : public Preferences {
 public:
  enum class ValueType { Int = 0, Float = 1, String = 2 };
  static constexpr int kBusyTimeoutMs = 3000;

  explicit SqlitePreferences(std::filesystem::path file, int busyTimeoutMs = kBusyTimeoutMs);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  int getInt(std::string_view key, int fallback = 0) override;
  float getFloat(std::string_view key, float fallback = 0.0f) override;
  std::string getString(std::string_view key, std::string_view fallback = {}) override;
  bool setInt(std::string_view key, int value) override;
  bool setFloat(std::string_view key, float value) override;
  bool setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) override;
  bool deleteKey(std::string_view key) override;
  bool deleteAll() override;

  const std::filesystem::path& file() const { return file_; }
  bool inMemory() const { return inMemory_; }

 private:
  struct Statements;

  enum class OpenResult { Ok, Corrupt, Busy, Failed };

  OpenResult open(const std::string& target);
  // Logs why target did not open, closes it and sorts the SQLite result code.
  OpenResult failure(const std::string& what, int rc);
  bool openOrRecover();
  void closeDb();
  int prepare();
  // The row of a key when it holds a value of the wanted type.
  sqlite3_stmt* readTyped(std::string_view key, ValueType type);
  bool write(std::string_view key, ValueType type, const std::function<void(sqlite3_stmt*)>& bindValue);
  bool run(sqlite3_stmt* stmt, const char* what);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> stmts_;
  int busyTimeoutMs_;
  bool inMemory_ = false;
};

}  // namespace bingo::engine
