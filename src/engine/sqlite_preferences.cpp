/*
 * Keeps typed key-value pairs in one SQLite table and serves them through prepared statements that
 * live as long as the connection. The constructor tries the file, recovers once from damage, and
 * otherwise turns to a database in memory, so later calls run the same code either way. Reads go
 * through readTyped, which leaves a statement standing on a row that the caller must reset; writes
 * go through run, which resets it itself. A null stmts_ marks a store that could not be opened at
 * all: reads then give the fallback and writes return false.
 */
#include "engine/sqlite_preferences.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/owner_only_files.h"

namespace bingo::engine {

namespace fs = std::filesystem;

// Owned by stmts_ and finalized together. Finalizing a null statement does nothing, so a set that
// prepare filled only partly is destroyed correctly.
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

// The length is passed because a string_view need not end in a zero, and SQLITE_TRANSIENT makes
// SQLite copy the bytes, so the key may go away before the step.
bool bindKey(sqlite3_stmt* stmt, std::string_view key) {
  const char* text = key.data() ? key.data() : "";  // an empty key is still a key, never NULL
  return sqlite3_bind_text(stmt, 1, text, static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

SqlitePreferences::SqlitePreferences(fs::path file, int busyTimeoutMs)
    : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs) {
  if (openOrRecover()) return;
  inMemory_ = true;
  if (open(":memory:") != OpenResult::Ok) {
    logLine(LogLevel::Error, "preferences: no store available; values are not kept");
  }
}

SqlitePreferences::~SqlitePreferences() {
  closeDb();
}

// Statements go before the connection, because sqlite3_close_v2 keeps a connection alive until its
// last statement is finalized. Calling this again does nothing.
void SqlitePreferences::closeDb() {
  stmts_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqlitePreferences::OpenResult SqlitePreferences::failure(const std::string& what, int rc) {
  // Extended codes carry the primary one in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff gives 5, SQLITE_BUSY.
  int primary = rc & 0xff;
  std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  logLine(LogLevel::Warning, "preferences: " + what + ": " + reason);
  closeDb();
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return OpenResult::Corrupt;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenResult::Busy;
  return OpenResult::Failed;
}

SqlitePreferences::OpenResult SqlitePreferences::open(const std::string& target) {
  closeDb();
  // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use this
  // object at the same time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
    return failure("open " + target, rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another connection holding the file (a second copy of the client, a backup tool) gets a
  // few seconds to let go before this run gives up on the file.
  sqlite3_busy_timeout(db_, busyTimeoutMs_);
  // The value column has no declared type, so SQLite stores a number or a blob as it was bound
  // instead of converting it.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
      " WITHOUT ROWID;";
  if (int rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return failure("set-up of " + target, rc);
  }
  // The full check reads every page and also the order of the keys, which the quick check
  // skips: a file whose keys are out of order reads and writes the wrong rows. A damaged file
  // fails here rather than at some later read.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  bool healthy = false;
  // Damage is reported as a row of text, not as an error code, so a row alone proves nothing and
  // its text has to be "ok".
  if (rc == SQLITE_ROW) {
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    healthy = verdict && std::strcmp(reinterpret_cast<const char*>(verdict), "ok") == 0;
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return failure("integrity check of " + target, rc);
  if (!healthy) {
    logLine(LogLevel::Warning, "preferences: " + target + " failed its integrity check");
    closeDb();
    return OpenResult::Corrupt;
  }
  if (int prc = prepare(); prc != SQLITE_OK) return failure("statements on " + target, prc);
  return OpenResult::Ok;
}

bool SqlitePreferences::openOrRecover() {
  if (file_.has_parent_path()) {
    if (std::error_code ec = makeOwnerOnlyFolders(file_.parent_path())) {
      logLine(LogLevel::Error, "preferences: cannot make folder " + file_.parent_path().string() + ": " +
                                   ec.message() + "; keeping this run's values in memory");
      return false;
    }
  }
  // Made ahead of SQLite, which would otherwise create the file with its default permissions. A
  // failure is only logged, since the open below decides whether the file is usable.
  if (std::error_code ec = createOwnerOnlyFile(file_)) {
    logLine(LogLevel::Warning, "preferences: cannot create " + file_.string() + ": " + ec.message());
  }
  switch (open(file_.string())) {
    case OpenResult::Ok:
      return true;
    case OpenResult::Busy:
      logLine(LogLevel::Error, "preferences: " + file_.string() +
                                   " is held by another program; keeping this run's values in memory "
                                   "and leaving the file as it is");
      return false;
    case OpenResult::Failed:
      logLine(LogLevel::Error,
              "preferences: cannot open " + file_.string() + "; keeping this run's values in memory");
      return false;
    case OpenResult::Corrupt:
      break;
  }

  // Only a file that is damaged or not a database at all is moved aside.
  std::error_code ec;
  std::string aside = file_.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  fs::rename(file_, aside, ec);
  if (ec) {
    logLine(LogLevel::Error, "preferences: cannot move the damaged store aside: " + ec.message() +
                                 "; keeping this run's values in memory");
    return false;
  }
  // The side files keep their suffix after the new name, where SQLite looks for them: prefs.db-wal
  // becomes prefs.db.corrupt-100-wal when the time is 100. Left in place, an old log would lie
  // beside the fresh store under its name.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file_.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, aside + suffix, ec);
  }
  logLine(LogLevel::Warning, "preferences: store " + file_.string() + " was damaged; moved aside to " +
                                 aside + " and started a fresh store");
  if (std::error_code cec = createOwnerOnlyFile(file_)) {
    logLine(LogLevel::Warning, "preferences: cannot create " + file_.string() + ": " + cec.message());
  }
  if (open(file_.string()) == OpenResult::Ok) return true;
  logLine(LogLevel::Error,
          "preferences: cannot open " + file_.string() + "; keeping this run's values in memory");
  return false;
}

int SqlitePreferences::prepare() {
  stmts_ = std::make_unique<Statements>();
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"SELECT type, value FROM prefs WHERE key = ?1", &stmts_->get},
      {"INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
       &stmts_->set},
      {"SELECT 1 FROM prefs WHERE key = ?1", &stmts_->has},
      {"DELETE FROM prefs WHERE key = ?1", &stmts_->del},
      {"DELETE FROM prefs", &stmts_->delAll}};
  for (const auto& [sql, out] : statements) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

bool SqlitePreferences::run(sqlite3_stmt* stmt, const char* what) {
  int rc = sqlite3_step(stmt);
  // Done before the result is tested, so the shared statement is ready for its next use after a
  // failure too.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) return true;
  logSqlite(LogLevel::Error, what, db_);
  return false;
}

// Returns the statement standing on the row, with the value in column 1; column data lasts only
// until the reset, so callers copy it first. A missing key and a key of another type look alike:
// after setFloat, getInt gives its fallback.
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
  if (!s) return fallback;
  // The file may hold a 64-bit number under an int key (written by another program); cutting it
  // to 32 bits would give an unrelated value.
  sqlite3_int64 v = sqlite3_column_int64(s, 1);
  // For example, a stored 3000000000 is above the 32-bit maximum of 2147483647, so the caller gets
  // the fallback and the row stays unchanged.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    logLine(LogLevel::Warning, "preferences: the value of " + std::string(key) +
                                   " does not fit an int; reading " + std::to_string(fallback));
    return fallback;
  }
  return static_cast<int>(v);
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
  // SQLite gives a null pointer for a blob of zero length, so a stored empty string comes back
  // empty and not as the fallback.
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(n)) : std::string();
}

// Binds the key and type, lets bindValue fill parameter 3, then inserts or updates, so writing an
// existing key replaces its type as well as its value.
bool SqlitePreferences::write(std::string_view key, ValueType type,
                              const std::function<void(sqlite3_stmt*)>& bindValue) {
  if (!stmts_) return false;
  sqlite3_stmt* s = stmts_->set;
  if (!bindKey(s, key)) return run(s, "bind key");
  // The enum's numbers are stored in the file, so renumbering them would make existing rows
  // unreadable or read as another type.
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

// The stored type is not looked at, so this can be true where a getter of another type still gives
// its fallback.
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
  // A delete that matches no row also ends in SQLITE_DONE, so an absent key gives true.
  return run(s, "delete");
}

bool SqlitePreferences::deleteAll() {
  return stmts_ && run(stmts_->delAll, "delete all");
}

}  // namespace bingo::engine
