/*
 * Gathers static helpers around a little shared state: a cached LuaManager, the folder paths and a
 * random generator. Script calls go through RegisteredLuaManager, either directly or from an
 * action queued to the main thread, which looks the manager up when it runs. The folder paths have
 * a mutex of their own, and file digests are computed one at a time under another. Conversions and
 * file reads report failure through an empty result rather than an exception of their own.
 */
#include "host/util.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/scene_object.h"
#include "engine/weak_ref.h"
#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/game_tool.h"
#include "foundation/q_string.h"
#include "foundation/qv_debug.h"
#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/lua_manager.h"
#include "host/lua_state.h"

namespace bingo::host {

namespace {

struct Folders {
  std::mutex mutex;
  std::string clientData;
  std::string appData;
};
Folders& folders() {
  static Folders f;
  return f;
}

// Held while a file digest is computed.
std::mutex& objs() {
  static std::mutex m;
  return m;
}

// Seeded once, on first use, and shared without a lock, so draws must not overlap between threads.
std::mt19937_64& generator() {
  static std::mt19937_64 g(std::random_device{}());
  return g;
}

std::string lowerCase(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The last look-up, kept while the registry is unchanged and that manager is still the live one
// (LuaManager::instance is cleared when it goes). Main thread only.
std::uint64_t cachedGeneration = 0;
LuaManager* cachedManager = nullptr;

[[gnu::noinline]] LuaManager* lookUpLuaManager() {
  AppFacade& facade = AppFacade::Instance();
  cachedManager = facade.GetManager<LuaManager>(ManagerName::Lua);
  cachedGeneration = facade.RegistryGeneration();
  return cachedManager;
}

}  // namespace

LuaManager* Util::RegisteredLuaManager() {
  // The kept pointer is only compared, not followed, so a stale one does no harm. A null is not
  // taken as a hit: while no manager is registered, each call looks again.
  if (cachedManager && cachedManager == LuaManager::instance &&
      cachedGeneration == AppFacade::Instance().RegistryGeneration()) [[likely]]
    return cachedManager;
  return lookUpLuaManager();
}

ScriptResults Util::CallFunction(std::string_view module, std::string_view func,
                                 std::span<const ScriptValue> args) {
  LuaManager* lua = RegisteredLuaManager();
  if (!lua) return {};
  return lua->CallFunction(module, func, args);
}

void Util::CallFunctionMain(std::string module, std::string fname,
                            std::function<void(std::vector<ScriptValue>)> func,
                            std::vector<ScriptValue> args) {
  // The arguments are moved into the action because it may run after this call has returned.
  // `func` is called even when no manager is registered, with no results.
  foundation::BasicEventsDispatcher::executeAction(
      [module = std::move(module), fname = std::move(fname), func = std::move(func), args = std::move(args)] {
        LuaManager* lua = RegisteredLuaManager();
        std::vector<ScriptValue> results;
        if (lua) results = lua->CallFunction(module, fname, args);
        if (func) func(std::move(results));
      });
}

std::function<void(std::vector<ScriptValue>)> Util::TextAnswer(std::function<void(std::string)> func) {
  return [func = std::move(func)](std::vector<ScriptValue> results) {
    // CallFunctionMain sees only this wrapper, which is always set, so a null `func` has to be
    // caught here.
    if (!func) return;
    // Only the first result counts: {"ok", 3} gives "ok", while {3} gives an empty text.
    const std::string* text = results.empty() ? nullptr : std::get_if<std::string>(&results.front());
    func(text ? *text : std::string());
  };
}

void Util::CallFunctionMainTS1(std::string module, std::string fname, std::function<void(std::string)> func,
                               std::string arg) {
  CallFunctionMain(std::move(module), std::move(fname), TextAnswer(std::move(func)), {std::move(arg)});
}

void Util::ClearMemory() {
  if (LuaManager* lua = RegisteredLuaManager()) lua->LuaGC();
}

std::string Util::Md5(std::string_view source) {
  return foundation::GameTool::EncryptString(source);
}

// An empty file still has a digest, so an empty answer means only that opening, reading or hashing
// failed.
std::string Util::Md5file(const std::string& file) {
  std::lock_guard lock(objs());
  // Read in blocks: the listed files may be large, and the digest needs each byte once.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
  // 256 KiB, kept per thread and reused from file to file.
  static thread_local std::vector<unsigned char> block(1 << 18);
  while (ok) {
    ssize_t n = ::read(fd, block.data(), block.size());
    // A read interrupted by a signal is tried again. Zero bytes mean the end of the file and leave
    // `ok` set; any other error clears it.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    ok = EVP_DigestUpdate(ctx, block.data(), static_cast<std::size_t>(n)) == 1;
  }
  ::close(fd);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  ok = ok && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
  // Reached on failure too; freeing a null context is allowed.
  EVP_MD_CTX_free(ctx);
  if (!ok) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  // High half first, so the byte 0x3f gives "3f" and the 16 bytes of an MD5 give 32 characters.
  for (unsigned int i = 0; i < length; ++i) out += {hex[digest[i] >> 4], hex[digest[i] & 15]};
  return out;
}

std::optional<std::string> Util::GetFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Only a read error counts. An empty file sets the fail bit on `text`, which is not tested, and
  // so gives an empty text rather than none.
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::int32_t> Util::Int(double o) {
  if (!std::isfinite(o)) return std::nullopt;
  double r = std::nearbyint(o);  // the default rounding: ties to even
  // Tested after rounding and before the cast, which is undefined out of range: 2147483647.4
  // passes, 2147483647.5 rounds up and gives none. Ties go to even, so 2.5 gives 2 and 3.5 gives
  // 4.
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::optional<std::int64_t> Util::Long(double o) {
  if (!std::isfinite(o)) return std::nullopt;
  double r = std::nearbyint(o);
  // The upper bound is excluded because the largest 64-bit integer has no exact double; the
  // literal is 2^63, already one too many.
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

double Util::Float(double o) {
  float single = static_cast<float>(o);
  // 0.125 becomes 12.5, rounds to 12 and gives 0.12; 0.375 becomes 37.5, rounds to 38 and gives
  // 0.38.
  double rounded = std::nearbyint(static_cast<double>(single) * 100.0) / 100.0;
  return foundation::realOfFloat(static_cast<float>(rounded));
}

std::int64_t Util::RandomInt(std::int64_t min, std::int64_t max) {
  // The distribution needs its lower bound not to exceed its upper one, so an empty range must
  // return here. Bounds 1 and 4 draw 1, 2 or 3.
  if (max <= min) return min;
  return std::uniform_int_distribution<std::int64_t>(min, max - 1)(generator());
}

double Util::RandomReal(double min, double max) {
  // Written as a negation so that a NaN bound also returns `min`.
  if (!(max > min)) return min;
  return std::uniform_real_distribution<double>(min, max)(generator());
}

// "a_b_42" gives "42", and "a_" gives an empty text.
std::string Util::Uid(std::string_view uid) {
  std::size_t at = uid.rfind('_');
  return std::string(at == std::string_view::npos ? uid : uid.substr(at + 1));
}

// Wall-clock time, which can jump when the system clock is set.
std::int64_t Util::GetTime() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

engine::SceneObject* Util::Child(engine::SceneObject* go, std::string_view subnode) {
  return go ? go->find(subnode) : nullptr;
}

// Searches from the parent, so an object without one gives null.
engine::SceneObject* Util::Peer(engine::SceneObject* go, std::string_view subnode) {
  return go && go->parent() ? go->parent()->find(subnode) : nullptr;
}

void Util::ClearChild(engine::SceneObject* go) {
  if (!go) return;
  // Runs from the last index down, so the indexes still to come stay valid even if a destroyed
  // child leaves the list at once.
  for (std::size_t i = go->childCount(); i-- > 0;) go->world().destroy(go->child(i));
}

void Util::Log(std::string_view str) {
  foundation::QVDebug::LogConcat(">>>>>【Lua】: ", QuoteForLog(str, kMessageQuote));
}

void Util::LogError(std::string_view str) {
  engine::logLine(engine::LogLevel::Error,
                  foundation::QString::Concat(">>>>>【Lua】: ", QuoteForLog(str, kMessageQuote)));
}

bool Util::NetAvailable() {
  return true;  // a desktop reports no network state; requests fail on their own when it is down
}

bool Util::IsWifi() {
  return true;  // a desktop's network is a local-area one
}

void Util::SetFolders(std::string clientDataDir, std::string appDataDir) {
  std::lock_guard lock(folders().mutex);
  folders().clientData = std::move(clientDataDir);
  folders().appData = std::move(appDataDir);
}

std::string Util::DataPath() {
  std::lock_guard lock(folders().mutex);
  // The default folder is resolved on first need and then kept, until SetFolders replaces it.
  if (folders().clientData.empty()) folders().clientData = engine::AppPaths::resolve().dataDir.string();
  // A client folder "/d" and an app name "Foo" give "/d/foo/".
  return withSlash(folders().clientData) + lowerCase(AppConst::AppName) + "/";
}

std::string Util::AppContentPath() {
  std::lock_guard lock(folders().mutex);
  return withSlash(folders().appData) + AppConst::AssetPath + "/";
}

std::string Util::GetRelativePathFile() {
  // Bundles are read where the hot update keeps them current.
  return DataPath();
}

}  // namespace bingo::host
