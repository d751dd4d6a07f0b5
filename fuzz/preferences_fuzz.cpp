// Feeds any bytes as a damaged preference store and reads every player value back through the
// player data. Three forms of damage: values of any type and content under the player data's
// keys (in memory), the same as rows of a store file with any type tag and any SQLite storage
// class, and a store file that is any bytes at all. Reading never crashes or overflows, and the
// store still keeps what is written afterwards.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "data/game_data.h"
#include "data/local_data_tool.h"
#include "engine/log.h"
#include "engine/sqlite_preferences.h"
#include "fuzz/support/memory_preferences.h"

namespace {

namespace fs = std::filesystem;
using bingo::data::GameData;
using bingo::data::LocalDataTool;

constexpr const char* kKeys[] = {
    "str_gamedata_passday_time",   "str_gamedata_login_days",      "str_gamedata_create_time",
    "str_gamedata_country",        "str_gamedata_country_code",    "str_gamedata_version_code",
    "str_gamedata_ignore_version", "str_gamedata_sound",           "str_gamedata_sfx",
    "str_gamedata_vibration",      "str_gamedata_auth",            "str_gamedata_user_id",
    "str_gamedata_organic",        "str_gamedata_media_source",    "str_gamedata_apps_flyer_id",
    "str_gamedata_invite_code",    "str_gamedata_server_login_days", "str_gamedata_push",
    "str_gamedata_push_number",    "str_gamedata_deposit",         "str_gamedata_deposit_18old",
    "str_gamedata_tutorial_step",  "str_gamedata_analytics",       "str_gamedata_daily_bingo_game_count",
    "str_gamedata_daily_best_value_close", "str_gamedata_bingo_game_cache", "int_gamedata_skill_guide",
    "str_gamedata_server_ip",      "int_gamedata_server_type",     "int_gamedata_hotfix_type",
    "arr",                         "vec"};
constexpr const char* kSuffixes[] = {"",           "Bool",        "IntArray",  "IntArray0",
                                     "FloatArray", "StringArray", "Vector2X", "QuaternionW"};

// One damaged value: its key, the type the store files it under and its bytes.
struct Damage {
  std::string key;
  std::uint8_t type;
  std::string bytes;
};

// Cuts the input into values: key byte (name and suffix), type byte, length byte, bytes.
template <class F>
void eachDamage(const std::uint8_t* data, std::size_t size, F&& f) {
  std::size_t i = 0;
  while (i + 3 <= size) {
    Damage d;
    d.key = std::string(kKeys[data[i] % std::size(kKeys)]) + kSuffixes[(data[i] >> 5) & 7];
    d.type = data[i + 1];
    std::size_t n = std::min<std::size_t>(data[i + 2], size - i - 3);
    d.bytes.assign(reinterpret_cast<const char*>(data + i + 3), n);
    f(d);
    i += 3 + n;
  }
}

template <class T>
T numberOf(const std::string& bytes) {
  T v{};
  std::memcpy(&v, bytes.data(), std::min(sizeof v, bytes.size()));
  return v;
}

// Every player value, read as the client reads it.
void readEverything() {
  GameData::PassdayTime();
  GameData::CreateTime();
  GameData::Country();
  GameData::ContryCode();
  GameData::VersionCode();
  GameData::IgnoreVersion();
  GameData::Sound();
  GameData::SFX();
  GameData::Vibration();
  GameData::PlayerAuth();
  GameData::UserID();
  GameData::Organic();
  GameData::MediaSource();
  GameData::AttributionID();
  GameData::InviteCode();
  GameData::ServerLoginDays();
  GameData::PushLimit();
  GameData::PushNumber();
  GameData::DepositCardDetails();
  GameData::DepositYearOld();
  GameData::TutorialStep();
  GameData::Analytics();
  GameData::DailyGameCount();  // runs the day check on the stored day change and login days
  GameData::DailyBestValueClose();
  GameData::BingoGameCache();
  GameData::BingoSkillGuide();
  GameData::Serverip();
  GameData::ServerType();
  GameData::HotfixType();
  GameData::LoginDays();
  LocalDataTool plain = LocalDataTool::Plain();
  plain.GetIntArray("arr");
  plain.GetFloatArray("arr");
  plain.GetStringArray("arr");
  plain.GetVector2("vec");
  plain.GetVector3("vec");
  plain.GetQuaternion("vec");
  plain.GetLong("arr");
  plain.GetBool("arr");
}

// The store keeps what is written after the damage was read.
void checkStillKeeps() {
  GameData::SetUserID("100001");
  GameData::SetTutorialStep(3);
  LocalDataTool::Plain().SetIntArray("arr", {4, 5});
  if (GameData::UserID() != "100001" || GameData::TutorialStep() != 3 ||
      LocalDataTool::Plain().GetIntArray("arr") != std::vector<int>{4, 5})
    std::abort();
}

const fs::path& scratch() {
  static const fs::path dir = [] {
    bingo::engine::setLogSink([](bingo::engine::LogLevel, std::string_view) {});
    fs::path d = fs::temp_directory_path() / ("bingo-preferences-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void readFrom(bingo::engine::Preferences& store) {
  fuzzing::MemoryPreferences secure;
  LocalDataTool::Bind(&store, &secure);
  readEverything();
  checkStillKeeps();
  LocalDataTool::Bind(nullptr, nullptr);
}

// Rows as a store file holds them: the type tag and the storage class both as the bytes say.
void writeRows(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
  // Written in one go, without syncing: only the file's content matters here.
  sqlite3_exec(db,
               "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  eachDamage(data, size, [&](const Damage& d) {
    sqlite3_bind_text(insert, 1, d.key.data(), static_cast<int>(d.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, (d.type & 7) - 2);
    switch ((d.type >> 3) % 5) {
      case 0: sqlite3_bind_int64(insert, 3, numberOf<std::int64_t>(d.bytes)); break;
      case 1: sqlite3_bind_double(insert, 3, numberOf<double>(d.bytes)); break;
      case 2: sqlite3_bind_text(insert, 3, d.bytes.data(), static_cast<int>(d.bytes.size()), SQLITE_TRANSIENT); break;
      case 3: sqlite3_bind_blob(insert, 3, d.bytes.data(), static_cast<int>(d.bytes.size()), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_null(insert, 3); break;
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  });
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const fs::path& dir = scratch();
  const std::uint8_t mode = data[0] % 3;
  ++data;
  --size;
  if (mode == 0) {
    fuzzing::MemoryPreferences store;
    eachDamage(data, size, [&](const Damage& d) {
      switch (d.type % 3) {
        case 0: store.put(d.key, numberOf<int>(d.bytes)); break;
        case 1: store.put(d.key, numberOf<float>(d.bytes)); break;
        default: store.put(d.key, d.bytes); break;
      }
    });
    readFrom(store);
    return 0;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const fs::path file = dir / "prefs.db";
  if (mode == 1) {
    writeRows(file, data, size);
  } else {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bingo::engine::SqlitePreferences store(file);
  readFrom(store);
  return 0;
}
