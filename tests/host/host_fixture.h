#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/constants_tool.h"
#include "data/local_data_tool.h"
#include "engine/sqlite_preferences.h"
#include "host/app_facade.h"
#include "host/game_manager.h"
#include "host/lua_manager.h"
#include "host/util.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/bundle/bundle_packer.h"

namespace bingo::host::testing {

// A world with "GameMain" and the dispatcher, the host's folders and player data in a temporary
// folder, and a fresh facade. Scripts go into the data folder's script bundle with WriteScripts.
class HostFixture : public bingo::testing::FrameFixture {
 protected:
  HostFixture() : prefs(dir / "prefs.db") {
    data::LocalDataTool::Bind(&prefs, &prefs);
    Util::SetFolders((dir / "data").string(), (dir / "app").string());
    AppFacade::Restart();
  }
  ~HostFixture() override {
    GameManager::SetHotUpdatePorts({});
    world.destroy(host);
    world.tick(0.0f);
    AppFacade::Restart();
    data::LocalDataTool::Bind(nullptr, nullptr);
  }

  // The script bundle at Util.DataPath + "lua/lua.vbund".
  void WriteScripts(const std::map<std::string, std::string>& scripts) {
    std::vector<std::pair<std::string, std::string>> entries(scripts.begin(), scripts.end());
    std::string error;
    ASSERT_TRUE(tools::BundlePacker::WriteArchive(std::filesystem::path(Util::DataPath()) / "lua/lua.vbund",
                                                  entries, error))
        << error;
  }

  // The data folder as a finished copy step leaves it ("tag.txt" of this version, the bundle
  // manifest listing `bundles`), with the hot update switched off.
  void PrepareDataFolder(const std::vector<std::string>& bundles = {"lua/lua.vbund"}) {
    HotUpdatePorts ports;
    ports.hotFixType = [] { return 1; };
    GameManager::SetHotUpdatePorts(std::move(ports));
    std::filesystem::create_directories(Util::DataPath());
    std::ofstream(Util::DataPath() + "tag.txt") << data::ConstantsTool::GetAppVersion();
    WriteManifest(std::filesystem::path(Util::DataPath()) / "StreamingAssets", bundles);
  }
  void WriteManifest(const std::filesystem::path& file, const std::vector<std::string>& bundles) {
    std::string list;
    for (const auto& b : bundles) list += (list.empty() ? "" : ",") + std::string("{\"name\":\"") + b + "\"}";
    std::string error;
    ASSERT_TRUE(tools::BundlePacker::WriteArchive(
        file, {{"manifest.json", "{\"format\":1,\"bundles\":[" + list + "]}"}}, error))
        << error;
  }
  // StartUp, then frames until the scripts run or the start-up gave up (at most 10 s of frames).
  void RunStartUp() {
    AppFacade::Instance().StartUp();
    for (int i = 0; i < 600 && !GameManager::initialize; ++i) {
      world.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // A LuaManager on "GameMain", registered.
  LuaManager* AddLuaManager() { return AppFacade::Instance().AddManager<LuaManager>("LuaManager"); }

  // Runs a chunk in the manager's state; fails the test when it does not run.
  void Run(LuaManager* lua, const std::string& code) {
    std::string error;
    ASSERT_TRUE(lua->GetLuaState()->Run(code, "test", &error)) << error;
  }

  bool LogHas(const std::string& part) {
    auto lines = foundation::LogOutput::captured();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  bingo::testing::TempDir dir;
  engine::SqlitePreferences prefs;
};

}  // namespace bingo::host::testing
