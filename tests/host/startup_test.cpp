// The manager registry, the command framework and the start-up sequence.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "host/app_const.h"
#include "host/main.h"
#include "host/panel_manager.h"
#include "host/resource_manager.h"
#include "host/sound_manager.h"
#include "host/timer_manager.h"
#include "tests/host/host_fixture.h"

namespace bingo::host::testing {
namespace {

// Both scripts append to the global table `order`, so its contents show which script ran and when.
// Logic/Game.lua does not create the table and would fail on a nil value unless Main.lua had run
// first in the same Lua state. Because Main.lua writes `order or {}`, a state that was reused
// would keep its old entries.
const std::map<std::string, std::string> kScripts = {
    {"Main.lua", "order = order or {} function Main() table.insert(order, 'Main') end"},
    {"Logic/Game.lua",
     "table.insert(order, 'Logic/Game') Game = {} function Game.OnInitOK() table.insert(order, 'OnInitOK') "
     "end"},
};

class StartupTest : public HostFixture {
 protected:
  // The start scene's Main runs the start-up command in its start step.
  void StartScene() {
    // Adding the component is not enough by itself: the tick gives it its start step.
    world.createObject("Main")->addComponent<Main>();
    world.tick(1.0f / 60.0f);
  }
};

TEST_F(StartupTest, StartCommandRegistersTheSevenNamesInOrderOnGameMain) {
  int created = 0;
  AppFacade::SetHttpApiManagerFactory([&](engine::SceneObject& on) -> engine::Component* {
    ++created;
    return on.addComponent<PanelManager>();  // any manager stands in for the game-server client
  });
  engine::setConnectionsPerHost(0);
  StartScene();
  AppFacade::SetHttpApiManagerFactory(nullptr);
  auto& facade = AppFacade::Instance();
  EXPECT_EQ(created, 1);
  const char* order[] = {"HttpAPIManager", "LuaManager",      "PanelManager", "SoundManager",
                         "TimeManager",    "ResourceManager", "GameManager"};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    engine::Component* m = facade.FindManager(order[i]);
    ASSERT_NE(m, nullptr) << order[i];
    EXPECT_EQ(&m->object(), host) << order[i];
    // Attached in registration order: the i-th manager is the (i+1)-th component after the dispatcher.
    EXPECT_EQ(host->componentAt(i + 1), m) << order[i];
  }
  EXPECT_NE(facade.GetManager<TimerManager>("TimeManager"), nullptr);
  EXPECT_EQ(facade.GetManager<TimerManager>("LuaManager"), nullptr);  // another type: null, logged
  EXPECT_TRUE(LogHas("not of the type asked for"));
  EXPECT_EQ(facade.FindManager(ManagerName::Network), nullptr);
  EXPECT_EQ(facade.FindManager(ManagerName::ObjectPool), nullptr);
  EXPECT_TRUE(host->persistent());
  EXPECT_EQ(world.settings().targetFrameRate, 60);
  EXPECT_EQ(world.settings().sleepTimeout, engine::AppSettings::kSystemSleep);
  EXPECT_EQ(engine::connectionsPerHost(), 4);
}

TEST_F(StartupTest, UpgradeCheckRunsOnceAndAddManagerKeepsTheFirst) {
  StartScene();
  auto& facade = AppFacade::Instance();
  // The count is taken after the start, so a manager attached again by either of the next two
  // calls would show up as a difference.
  std::size_t components = host->componentCount();
  EXPECT_FALSE(facade.HasCommand("UpgradeCheck"));
  facade.UpgradeCheck();
  facade.SendMessageCommand("UpgradeCheck");
  EXPECT_EQ(host->componentCount(), components);

  engine::Component* first = facade.FindManager("SoundManager");
  // A name that is taken gives null, not the manager already there, so a caller who wants that one
  // has to use FindManager.
  EXPECT_EQ(facade.AddManager<SoundManager>("SoundManager"), nullptr);
  EXPECT_EQ(facade.FindManager("SoundManager"), first);
  EXPECT_EQ(host->componentCount(), components);

  // The name is free at once, while the component is only marked for destruction. No tick runs in
  // between, which is why `first` can still be asked.
  facade.RemoveManager("SoundManager");
  EXPECT_EQ(facade.FindManager("SoundManager"), nullptr);
  EXPECT_TRUE(first->destroyPending());
}

TEST_F(StartupTest, StartUpRunsTheScriptsInOrderAndCanRunAgain) {
  // The scripts and the data folder are prepared before the sequence that loads them. Starting the
  // scene registers the managers but leaves `initialize` false until the start-up has run.
  WriteScripts(kScripts);
  PrepareDataFolder();
  StartScene();
  EXPECT_FALSE(GameManager::initialize);
  RunStartUp();
  EXPECT_TRUE(GameManager::initialize);
  LuaManager* lua = LuaManager::instance;
  ASSERT_NE(lua, nullptr);
  // Joining the table inside Lua gives one string to compare, and each value read through the C
  // API is popped again to keep the stack balanced.
  Run(lua, "joined = table.concat(order, ',')");
  lua_State* L = lua->GetLuaState()->L();
  lua_getglobal(L, "joined");
  EXPECT_STREQ(lua_tostring(L, -1), "Main,Logic/Game,OnInitOK");
  lua_pop(L, 1);

  // A second StartUp goes through the whole sequence again, in a fresh state that knows nothing
  // of the first run.
  GameManager::initialize = false;
  RunStartUp();
  ASSERT_TRUE(GameManager::initialize);
  // The state pointer is fetched again because the second run made a new state. There `order` has
  // three entries; a reused state would hold six.
  L = lua->GetLuaState()->L();
  lua_getglobal(L, "order");
  EXPECT_EQ(lua_objlen(L, -1), 3u);
  lua_pop(L, 1);
}

TEST_F(StartupTest, MissingOnInitOKIsLoggedAndInitializeStillSet) {
  // `Game` exists but has no OnInitOK, so the missing function is logged and the sequence still
  // completes.
  WriteScripts({{"Main.lua", "function Main() end"}, {"Logic/Game.lua", "Game = {}"}});
  PrepareDataFolder();
  StartScene();
  RunStartUp();
  EXPECT_TRUE(GameManager::initialize);
  EXPECT_TRUE(LogHas("function not found: Game.OnInitOK"));
}

TEST_F(StartupTest, MissingResourceManagerEndsInTheLostConnectionHandling) {
  StartScene();
  int lost = 0;
  GameManager::SetLostConnectHandler([&] { ++lost; });
  // The manager is removed after registration, so StartUp itself meets the gap. The handler runs
  // inside that call: `lost` is checked without any tick.
  AppFacade::Instance().RemoveManager("ResourceManager");
  AppFacade::Instance().StartUp();
  GameManager::SetLostConnectHandler(nullptr);
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(GameManager::initialize);
}

TEST_F(StartupTest, ShippedContentIsCopiedOnceAndShutdownClosesTheScripts) {
  std::string error;
  const std::filesystem::path shipped = Util::AppContentPath();
  ASSERT_TRUE(tools::BundlePacker::WriteArchive(
      shipped / "lua/lua.vbund",
      {{"Main.lua", "function Main() end"}, {"Logic/Game.lua", "Game = {OnInitOK = function() end}"}}, error))
      << error;
  WriteManifest(shipped / "StreamingAssets", {"lua/lua.vbund"});
  // Each line is a relative path, a bar and the MD5 of that file. The list is written last because
  // the hashes need the finished manifest and bundle.
  std::ofstream(shipped / "files.txt")
      << "StreamingAssets|" << Util::Md5file((shipped / "StreamingAssets").string()) << "\nlua/lua.vbund|"
      << Util::Md5file((shipped / "lua/lua.vbund").string()) << "\n";
  HotUpdatePorts ports;
  ports.hotFixType = [] { return 1; };
  GameManager::SetHotUpdatePorts(std::move(ports));
  // A data folder of an older version is replaced whole.
  std::filesystem::create_directories(Util::DataPath());
  // A tag one below the current version marks the folder as outdated. stale.txt would survive if
  // the new files were merely copied over the old ones.
  std::ofstream(Util::DataPath() + "tag.txt") << data::ConstantsTool::GetAppVersion() - 1;
  std::ofstream(Util::DataPath() + "stale.txt") << "old";
  StartScene();
  RunStartUp();
  EXPECT_TRUE(std::filesystem::exists(Util::DataPath() + "lua/lua.vbund"));
  EXPECT_FALSE(std::filesystem::exists(Util::DataPath() + "stale.txt"));
  EXPECT_EQ(Util::GetFileText(Util::DataPath() + "tag.txt"),
            std::to_string(data::ConstantsTool::GetAppVersion()));
  EXPECT_TRUE(GameManager::initialize);
  // With the tag of this version the copy step is skipped.
  std::ofstream(Util::DataPath() + "kept.txt") << "kept";
  // kept.txt is the probe for the second run: replacing the whole folder, as the first run did,
  // would remove it.
  GameManager::initialize = false;
  RunStartUp();
  EXPECT_TRUE(GameManager::initialize);
  EXPECT_TRUE(std::filesystem::exists(Util::DataPath() + "kept.txt"));
  LuaManager* lua = LuaManager::instance;
  ASSERT_NE(lua->GetLuaState(), nullptr);

  // Destruction is carried out by the tick, and a length of zero avoids moving time. Afterwards a
  // script call gives an empty result.
  world.destroy(host);
  world.tick(0.0f);
  EXPECT_EQ(LuaManager::instance, nullptr);
  EXPECT_FALSE(GameManager::initialize);
  EXPECT_TRUE(Util::CallFunction("Game", "OnInitOK").empty());
  host = world.createObject("GameMain");  // the fixture's teardown destroys one
}

// Keeps the names in the order they arrive, so a test can check both which messages came and their
// sequence.
class RecordingView final : public IView {
 public:
  void OnMessage(const IMessage& m) override { seen.push_back(m.Name()); }
  std::vector<std::string> seen;
};

class CountingCommand final : public ControllerCommand {
 public:
  // The command is registered by its type, so the test holds no instance to read from and the
  // counter is static. It outlives a test and has to be zeroed before use.
  static inline int runs = 0;
  void Execute(const IMessage&) override { ++runs; }
};

TEST_F(StartupTest, MessagesGoToTheCommandOrElseToTheViewsThatListen) {
  auto& facade = AppFacade::Instance();
  RecordingView view;
  // "Refresh" belongs to the view alone, "Count" to the command alone and "Close" to both, which
  // is the case that shows who comes first.
  Controller::Instance().RegisterViewCommand(&view, {"Refresh", "Close"});
  facade.RegisterMultiCommand(CommandOf<CountingCommand>(), {"Count", "Close"});
  CountingCommand::runs = 0;
  facade.SendMessageCommand("Refresh");
  facade.SendMessageCommand("Close");  // a command takes the message: the view is not asked
  facade.SendMessageCommand("Count");
  EXPECT_EQ(view.seen, std::vector<std::string>{"Refresh"});
  EXPECT_EQ(CountingCommand::runs, 2);
  // With the command gone, "Close" falls through to the view, whose registration was there all
  // along.
  facade.RemoveMultiCommand({"Count", "Close"});
  facade.SendMessageCommand("Close");
  EXPECT_EQ(view.seen, (std::vector<std::string>{"Refresh", "Close"}));
  // The view is a local registered by address with a shared controller, so it is taken out before
  // it goes out of scope.
  Controller::Instance().RemoveViewCommand(&view, {"Refresh", "Close"});
  facade.SendMessageCommand("Refresh");
  EXPECT_EQ(view.seen.size(), 2u);
}

}  // namespace
}  // namespace bingo::host::testing
