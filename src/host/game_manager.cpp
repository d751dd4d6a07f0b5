#include "host/game_manager.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/const_string.h"
#include "engine/log.h"
#include "engine/world.h"
#include "foundation/qv_debug.h"
#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/lua_manager.h"
#include "host/lua_script_layer.h"
#include "host/resource_manager.h"
#include "host/util.h"

namespace bingo::host {

namespace {

namespace fs = std::filesystem;

std::function<void()>& lostConnectHandler() {
  static std::function<void()> handler;
  return handler;
}

// Copies a file by writing a temporary file beside the target and renaming it over the target.
bool copyAtomically(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::path temp = to;
  temp += ".tmp";
  {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    out << in.rdbuf();
    out.flush();
    if (!out) return false;
  }
  fs::rename(temp, to, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

void GameManager::Init() {
  object().markPersistent();
  world().settings().sleepTimeout = engine::AppSettings::kSystemSleep;
  world().settings().targetFrameRate = AppConst::GameFrameRate;
  httpConnectionLimitPerHost = 4;
  minimumTlsVersion = "TLSv1.2";
}

void GameManager::CheckExtractResource() {
  const std::string entry = "lua/lua.vbund";
  fs::path shipped = Util::AppContentPath() + entry;
  fs::path local = Util::DataPath() + entry;
  std::error_code ec;
  if (fs::exists(shipped, ec) && Util::Md5file(shipped.string()) != Util::Md5file(local.string())) {
    if (copyAtomically(shipped, local)) {
      foundation::QVDebug::LogConcat(">>>>>【热更】shipped script bundle copied to ", local.string());
    } else {
      engine::logLine(engine::LogLevel::Error,
                      ">>>>>【热更】cannot copy the shipped script bundle to " + local.string());
    }
  }
  OnResourceInited();
}

void GameManager::OnResourceInited() {
  foundation::QVDebug::LogConcat(">>>>>【热更】Loading resource (0.8)");
  if (auto* resources = AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource)) {
    engine::WeakRef<GameManager> self(this);
    resources->Initialize(AppConst::AssetPath, [self] {
      foundation::QVDebug::LogConcat(">>>>>【热更】热更新完成，开始登录");
      if (GameManager* live = self.get()) live->OnInitialize();
    });
    return;
  }
  engine::logLine(engine::LogLevel::Error, ">>>>>【热更】热更新出错: no ResourceManager");
  if (lostConnectHandler()) {
    lostConnectHandler()();
  } else {
    engine::logLine(engine::LogLevel::Error, ">>>>>【App】lost connection (no handler in this build)");
  }
}

void GameManager::OnInitialize() {
  if (host::LuaManager* lua = LuaManager()) {
    lua->InitStart();
    lua->DoFile("Logic/Game");
  }
  Util::CallFunction("Game", "OnInitOK");
  initialize = true;
  data::ConstString::SetScripts(&Scripts());
  data::ConstString::SetScriptsRunning(true);
}

void GameManager::SetLostConnectHandler(std::function<void()> handler) {
  lostConnectHandler() = std::move(handler);
}

ScriptContract& GameManager::Scripts() {
  static LuaScriptLayer layer;
  static ScriptContract contract(&layer);
  return contract;
}

void GameManager::onDestroy() {
  data::ConstString::SetScriptsRunning(false);
  if (host::LuaManager* lua = AppFacade::Instance().GetManager<host::LuaManager>(ManagerName::Lua))
    lua->Close();
  initialize = false;
  foundation::QVDebug::LogAlwaysConcat(">>>>>【App】GameManager destroyed");
}

}  // namespace bingo::host
