#include "engine/sqlite_preferences.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/log.h"

namespace bingo::engine {

namespace fs = std::filesystem;

struct SqlitePreferences::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;

  ~Statements() {
    for (sqlite3_stmt* s : {get, set, has, del, delAll}) sqlite3_finalize(s);
  }
};

namespace {

// Resets a statement when the read is over, whatever path it leaves by.
struct StatementReset {
  sqlite3_stmt* stmt;
  ~StatementReset() {
    if (stmt) {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
  }
};

void logSqlite(LogLevel level, const std::string& what, sqlite3* db) {
  logLine(level, "preferences: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

bool bindKey(sqlite3_stmt* stmt, std::string_view key) {
  const char* text = key.data() ? key.data() : "";  // an empty key is still a key, never NULL
  return sqlite3_bind_text(stmt, 1, text, static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

SqlitePreferences::SqlitePreferences(fs::path file) : file_(std::move(file)) {
  if (openOrRecover()) return;
  logLine(LogLevel::Error,
          "preferences: cannot open " + file_.string() + "; keeping this run's values in memory");
  inMemory_ = true;
  if (!open(":memory:")) logLine(LogLevel::Error, "preferences: no store available; values are not kept");
}

SqlitePreferences::~SqlitePreferences() {
  closeDb();
}

void SqlitePreferences::closeDb() {
  stmts_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqlitePreferences::open(const std::string& target) {
  closeDb();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(target.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    logSqlite(LogLevel::Warning, "open " + target, db_);
    closeDb();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // quick_check reads every page: a damaged file fails here rather than at some later read.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
      " WITHOUT ROWID;";
  char* err = nullptr;
  if (sqlite3_exec(db_, setup, nullptr, nullptr, &err) != SQLITE_OK) {
    logLine(LogLevel::Warning, std::string("preferences: set-up of ") + target + ": " + (err ? err : "?"));
    sqlite3_free(err);
    closeDb();
    return false;
  }
  bool ok = false;
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
      sqlite3_step(check) == SQLITE_ROW) {
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    ok = verdict && std::strcmp(reinterpret_cast<const char*>(verdict), "ok") == 0;
  }
  sqlite3_finalize(check);
  if (!ok || !prepare()) {
    logLine(LogLevel::Warning, "preferences: " + target + " failed its integrity check");
    closeDb();
    return false;
  }
  return true;
}

bool SqlitePreferences::openOrRecover() {
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  if (open(file_.string())) return true;
  if (!fs::exists(file_, ec)) return false;  // nothing to move aside: the folder is the problem

  std::string aside = file_.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  fs::rename(file_, aside, ec);
  if (ec) {
    logLine(LogLevel::Error, "preferences: cannot move the unreadable store aside: " + ec.message());
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file_.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, aside + suffix, ec);
  }
  logLine(LogLevel::Warning, "preferences: store " + file_.string() + " was unreadable; moved aside to " +
                                 aside + " and started a fresh store");
  return open(file_.string());
}

bool SqlitePreferences::prepare() {
  stmts_ = std::make_unique<Statements>();
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prep("SELECT type, value FROM prefs WHERE key = ?1", &stmts_->get) &&
         prep(
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
             " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
             &stmts_->set) &&
         prep("SELECT 1 FROM prefs WHERE key = ?1", &stmts_->has) &&
         prep("DELETE FROM prefs WHERE key = ?1", &stmts_->del) && prep("DELETE FROM prefs", &stmts_->delAll);
}

bool SqlitePreferences::run(sqlite3_stmt* stmt, const char* what) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) return true;
  logSqlite(LogLevel::Error, what, db_);
  return false;
}

sqlite3_stmt* SqlitePreferences::readTyped(std::string_view key, ValueType type) {
  if (!stmts_) return nullptr;
  sqlite3_stmt* s = stmts_->get;
  if (!bindKey(s, key) || sqlite3_step(s) != SQLITE_ROW ||
      sqlite3_column_int(s, 0) != static_cast<int>(type)) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return nullptr;
  }
  return s;
}

int SqlitePreferences::getInt(std::string_view key, int fallback) {
  sqlite3_stmt* s = readTyped(key, ValueType::Int);
  StatementReset reset{s};
  return s ? sqlite3_column_int(s, 1) : fallback;
}

float SqlitePreferences::getFloat(std::string_view key, float fallback) {
  sqlite3_stmt* s = readTyped(key, ValueType::Float);
  StatementReset reset{s};
  return s ? static_cast<float>(sqlite3_column_double(s, 1)) : fallback;
}

std::string SqlitePreferences::getString(std::string_view key, std::string_view fallback) {
  sqlite3_stmt* s = readTyped(key, ValueType::String);
  StatementReset reset{s};
  if (!s) return std::string(fallback);
  const void* bytes = sqlite3_column_blob(s, 1);
  int n = sqlite3_column_bytes(s, 1);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(n)) : std::string();
}

bool SqlitePreferences::write(std::string_view key, ValueType type,
                              const std::function<void(sqlite3_stmt*)>& bindValue) {
  if (!stmts_) return false;
  sqlite3_stmt* s = stmts_->set;
  if (!bindKey(s, key)) return run(s, "bind key");
  sqlite3_bind_int(s, 2, static_cast<int>(type));
  bindValue(s);
  return run(s, "write");
}

bool SqlitePreferences::setInt(std::string_view key, int value) {
  return write(key, ValueType::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool SqlitePreferences::setFloat(std::string_view key, float value) {
  return write(key, ValueType::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

bool SqlitePreferences::setString(std::string_view key, std::string_view value) {
  return write(key, ValueType::String, [&](sqlite3_stmt* s) {
    // Kept as a blob so that any bytes come back unchanged.
    sqlite3_bind_blob(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool SqlitePreferences::hasKey(std::string_view key) {
  if (!stmts_) return false;
  sqlite3_stmt* s = stmts_->has;
  StatementReset reset{s};
  return bindKey(s, key) && sqlite3_step(s) == SQLITE_ROW;
}

bool SqlitePreferences::deleteKey(std::string_view key) {
  if (!stmts_) return false;
  sqlite3_stmt* s = stmts_->del;
  if (!bindKey(s, key)) return run(s, "bind key");
  return run(s, "delete");
}

bool SqlitePreferences::deleteAll() {
  return stmts_ && run(stmts_->delAll, "delete all");
}

}  // namespace bingo::engine
