// The asset-bundle loader over bundles packed in a temporary data folder.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/app_const.h"
#include "host/resource_manager.h"
#include "tests/host/host_fixture.h"

namespace bingo::host::testing {
namespace {

namespace fs = std::filesystem;

// Loads assets from bundles packed in a temporary data folder and checks names, shared loads,
// failures and unloading. The constructor writes the bundles and the manifest and creates the
// manager, but leaves Initialize to the tests, because names do not resolve before the manifest is
// loaded. Requests are queued, Frames() lets them finish, and results come back through callbacks.
// The outcome is read from those callbacks, from counts of captured log lines and from a
// lost-connection handler that records when it was called.
class ResourceManagerTest : public HostFixture {
 protected:
  ResourceManagerTest() {
    fs::create_directories(Util::DataPath());
    std::vector<std::pair<std::string, std::string>> screens;
    std::string error;
    EXPECT_TRUE(tools::BundlePacker::CollectFiles(fs::path(BINGO_CONTENT_DIR) / "screens", screens, error))
        << error;
    // Added beside the real screens so that LoadText has an entry with known content.
    screens.emplace_back("hello.txt", "hello");
    EXPECT_TRUE(
        tools::BundlePacker::WriteArchive(fs::path(Util::DataPath()) / "ui/shop.vbund", screens, error));
    EXPECT_TRUE(tools::BundlePacker::WriteArchive(fs::path(Util::DataPath()) / "ui/common.vbund",
                                                  {{"a.txt", "a"}}, error));
    // ui/missing.vbund is listed but never packed: its name resolves, and the failure comes later,
    // when the file is opened.
    WriteManifest(fs::path(Util::DataPath()) / "StreamingAssets",
                  {"ui/shop.vbund", "ui/common.vbund", "ui/missing.vbund"});
    resources = AppFacade::Instance().AddManager<ResourceManager>(ManagerName::Resource);
    // Copies the initialize flag at the moment of the call, which lets a test check the order of
    // the two steps and not just their end state.
    GameManager::SetLostConnectHandler([this] {
      ++lost;
      initializedAtLoss = GameManager::initialize;
    });
  }
  // The handler is static and holds this fixture's pointer, so it must be removed before the
  // fixture is gone.
  ~ResourceManagerTest() override { GameManager::SetLostConnectHandler(nullptr); }

  void Frames(int n = 60) {
    for (int i = 0; i < n; ++i) {
      world.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Returns void because the ASSERT macros need that. The path is the manifest bundle's, and later
  // name lookups depend on it.
  void Init() {
    bool ok = false;
    resources->Initialize(AppConst::AssetPath, [&] { ok = true; });
    Frames();
    ASSERT_TRUE(ok);
  }
  // Counts lines, not occurrences: a line that contains the text twice still adds one.
  int LogCount(const std::string& part) {
    int n = 0;
    for (const auto& l : foundation::LogOutput::captured()) n += l.find(part) != std::string::npos;
    return n;
  }

  ResourceManager* resources = nullptr;
  int lost = 0;
  bool initializedAtLoss = false;
};

TEST_F(ResourceManagerTest, NamesResolveThroughTheManifestOnceItIsLoaded) {
  EXPECT_EQ(resources->GetRealAssetPath("Shop"), "");  // before Initialize: dropped silently
  Init();
  // A plain name is lowered, given the .vbund ending and matched by its last part: Shop becomes
  // ui/shop.vbund. A name with a folder is just normalized, so UI/Other resolves although the
  // manifest does not list it. The manifest's own name stays unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"StreamingAssets", "StreamingAssets"}, {"Shop", "ui/shop.vbund"},
      {"shop.vbund", "ui/shop.vbund"},        {"UI/Other", "ui/other.vbund"},
      {"ui/shop.vbund", "ui/shop.vbund"},     {"Nowhere", ""},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(resources->GetRealAssetPath(name), want) << name;
  Frames(1);
  // Of the names above, just the unresolved one is logged.
  EXPECT_EQ(LogCount("没有找到AB包 Error: nowhere.vbund"), 1);
}

TEST_F(ResourceManagerTest, RequestsInOneFrameShareOneLoadAndRunInOrder) {
  Init();
  std::vector<std::string> order;
  AssetList prefabs, sprites;
  // The first request starts the load and the next two join it, hence one start line and two
  // already-loading lines below.
  resources->LoadPrefab("Shop", std::vector<std::string>{"how_to_play", "no_such_screen"},
                        [&](const AssetList& a) {
                          order.push_back("prefab");
                          prefabs = a;
                        });
  resources->LoadSprite("Shop", {"coin"}, [&](const AssetList& a) {
    order.push_back("sprite");
    sprites = a;
  });
  resources->LoadText("Shop", {"hello.txt"},
                      [&](const AssetList& a) { order.push_back(a.at(0) ? a[0]->bytes : "none"); });
  Frames();
  // Callbacks run in the order of the requests, whatever the asset type.
  EXPECT_EQ(order, (std::vector<std::string>{"prefab", "sprite", "hello"}));
  EXPECT_EQ(LogCount("AB包开始加载: ui/shop.vbund"), 1);
  EXPECT_EQ(LogCount("AB包正在加载:ui/shop.vbund"), 2);
  // Two names give two slots even though one is missing, so a result can be matched to its name by
  // index.
  ASSERT_EQ(prefabs.size(), 2u);
  ASSERT_TRUE(prefabs[0] && prefabs[0]->prefab);
  EXPECT_FALSE(prefabs[1]);  // a missing asset leaves its slot empty
  ASSERT_TRUE(sprites.at(0) && sprites[0]->sprite);
  EXPECT_EQ(sprites[0]->sprite->name, "coin");

  // Loaded bundles stay: a later request reads no file.
  AssetList atlas;
  resources->LoadSpriteAtlas("Shop", {"atlases/common"}, [&](const AssetList& a) { atlas = a; });
  Frames();
  EXPECT_EQ(LogCount("AB包开始加载: ui/shop.vbund"), 1);
  ASSERT_TRUE(atlas.at(0));
  EXPECT_NE(std::find(atlas[0]->names.begin(), atlas[0]->names.end(), "btn_blue"), atlas[0]->names.end());
}

TEST_F(ResourceManagerTest, AFailingCallbackLeavesNoRequestListBehind) {
  Init();
  int later = 0;
  // The exception is caught and logged by the loader; the second callback must still run.
  resources->LoadText("Shop", {"hello.txt"}, [](const AssetList&) { throw std::runtime_error("boom"); });
  resources->LoadText("Shop", {"hello.txt"}, [&](const AssetList&) { ++later; });
  Frames();
  EXPECT_EQ(later, 1);
  EXPECT_EQ(LogCount("callback failed: boom"), 1);
  // No list is left: the bundle can be unloaded (a pending list would block it).
  resources->UnloadAssetBundle("Shop", false);
  EXPECT_FALSE(resources->IsLoaded("ui/shop.vbund"));
}

TEST_F(ResourceManagerTest, AMissingBundleClosesThePanelsThenClearsInitialize) {
  Init();
  // Set by hand, since the test needs a running state that the failure can clear.
  GameManager::initialize = true;
  int called = 0;
  // The name is in the manifest, so this reaches the file load and fails there. The callback is
  // dropped rather than called with empty slots.
  resources->LoadText("Missing", {"x"}, [&](const AssetList&) { ++called; });
  Frames();
  EXPECT_EQ(called, 0);
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(initializedAtLoss);  // the lost-connection handling still saw the scripts running
  EXPECT_FALSE(GameManager::initialize);
  EXPECT_EQ(LogCount("AB包加载失败了:ui/missing.vbund"), 1);
  // The failed request list is gone: the next request starts a new load.
  resources->LoadText("Missing", {"x"}, {});
  Frames();
  // The count covers the whole test: one start for the failed load and one for the retry.
  EXPECT_EQ(LogCount("AB包开始加载: ui/missing.vbund"), 2);
}

TEST_F(ResourceManagerTest, DependenciesLoadAllOrFailWithoutTheCallback) {
  Init();
  int done = 0;
  resources->LoadDependencies({}, [&] { ++done; });
  EXPECT_EQ(done, 1);  // no names: at once
  // Two bundles, one callback after both: done goes from 1 to 2.
  resources->LoadDependencies({"Shop", "Common"}, [&] { ++done; });
  resources->LoadPrefab("Shop", "how_to_play", {});  // the same bundle by a second task
  Frames();
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(resources->IsLoaded("ui/shop.vbund"));
  EXPECT_TRUE(resources->IsLoaded("ui/common.vbund"));
  // Both tasks loaded the same file; the later result is reported as a duplicate and the bundle is
  // still counted once.
  EXPECT_EQ(LogCount("加载重复: ui/shop.vbund"), 1);
  EXPECT_EQ(resources->LoadedCount(), 3u);  // with the manifest bundle

  // An unknown name is a missing dependency: logged, lost connection, no callback.
  resources->LoadDependencies({"Common", "Unknown"}, [&] { ++done; });
  Frames();
  // Common is loaded already, but one unknown name is enough to withhold the callback.
  EXPECT_EQ(done, 2);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(LogCount("没有找到AB包 Error: unknown.vbund"), 1);
  EXPECT_EQ(LogCount("AB包依赖加载失败了:"), 1);
}

TEST_F(ResourceManagerTest, UnloadOnlyWhatIsLoadedAndIdle) {
  Init();
  resources->UnloadAssetBundle("Common", true);  // never loaded: only the count
  Frames(1);
  // The one bundle left is the manifest, loaded by Init().
  EXPECT_EQ(LogCount("AB包剩余数量: 1"), 1);
  EXPECT_EQ(LogCount("AB包开始卸载"), 0);
  // The load and the unload are requested in the same frame, so the unload meets a pending request
  // and the bundle must survive it.
  resources->LoadText("Common", {"a.txt"}, {});
  resources->UnloadAssetBundle("Common", true);  // still loading: ignored
  Frames();
  EXPECT_TRUE(resources->IsLoaded("ui/common.vbund"));
  // Now the bundle is loaded and nothing waits for it, so the same call succeeds.
  resources->UnloadAssetBundle("Common", true);
  Frames(1);
  EXPECT_FALSE(resources->IsLoaded("ui/common.vbund"));
  EXPECT_EQ(LogCount("AB包卸载成功: ui/common.vbund"), 1);
}

TEST_F(ResourceManagerTest, AFailedManifestNeverCallsInitOK) {
  // Removed before Initialize, so the manifest load itself fails: the callback stays silent and
  // the connection counts as lost once.
  fs::remove(fs::path(Util::DataPath()) / "StreamingAssets");
  bool ok = false;
  resources->Initialize(AppConst::AssetPath, [&] { ok = true; });
  Frames();
  EXPECT_FALSE(ok);
  EXPECT_EQ(lost, 1);
}

}  // namespace
}  // namespace bingo::host::testing
