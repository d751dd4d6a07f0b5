// Panels from screen templates in bundles: creation, the moves, the script module's calls.
#include <gtest/gtest.h>

#include "data/local_manager.h"
#include "engine/motion/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "host/app_const.h"
#include "host/base_panel.h"
#include "host/lua_behaviour.h"
#include "host/lua_state.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include "host/panel_manager.h"
#include "host/resource_manager.h"
#include "tests/host/host_fixture.h"

namespace bingo::host::testing {
namespace {

namespace fs = std::filesystem;

// One template serves all three bundles. The root's anchors run from 0 to 1, so it fills its
// parent; btn_go is the target for clicks and box is the part that the open and close moves scale.
const char* kScreen = R"({"format": "bingo-screen", "version": 1, "root": {"name": "Root",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "position": [0, 0], "size": [0, 0]},
  "children": [
    {"name": "btn_go", "rect": {"position": [0, 0], "size": [100, 40]}, "components": {"Button": {}}},
    {"name": "box", "rect": {"position": [0, 0], "size": [200, 200]}}
  ]}})";

// Builds the chain a panel needs, in order: bundles and manifest on disk, the main canvas, the
// screen size, the resource and script managers, and last the panel manager. Tests then create
// panels by folder name, and "Lobby" becomes the object LobbyPanel from lobby.vbund. Loading and
// moves advance only with world ticks, so most checks follow a call to Frames.
class PanelTest : public HostFixture {
 protected:
  PanelTest() {
    fs::create_directories(Util::DataPath());
    std::string error;
    // The lobby and panelshop entries follow the folder name plus "Panel", which CreatePanel looks
    // for. ShopCustom does not, so that screen is reached by giving its name to
    // CreatePanelCustomized.
    for (const auto& [bundle, entry] :
         std::vector<std::pair<std::string, std::string>>{{"lobby.vbund", "LobbyPanel.screen.json"},
                                                          {"shop.vbund", "ShopCustom.screen.json"},
                                                          {"panelshop.vbund", "PanelShopPanel.screen.json"}})
      EXPECT_TRUE(
          tools::BundlePacker::WriteArchive(fs::path(Util::DataPath()) / bundle, {{entry, kScreen}}, error))
          << error;
    WriteManifest(fs::path(Util::DataPath()) / "StreamingAssets",
                  {"lobby.vbund", "shop.vbund", "panelshop.vbund"});
    canvas = world.createObject(PanelManager::kMainCanvas);
    canvas->addComponent<engine::ui::Canvas>();
    local = host->addComponent<data::LocalManager>();
    // The slide distances come from this size: 720 across and 1280 up or down.
    local->ScreenSize = {720.0f, 1280.0f};
    resources = AppFacade::Instance().AddManager<ResourceManager>(ManagerName::Resource);
    lua = AddLuaManager();
    bool ok = false;
    // Completion is reported through the callback, so frames must pass before ok is checked and
    // before panels are requested.
    resources->Initialize(AppConst::AssetPath, [&] { ok = true; });
    Frames();
    EXPECT_TRUE(ok);
    panels = AppFacade::Instance().AddManager<PanelManager>(ManagerName::Panel);
  }
  // The default 30 frames are 30/60 = 0.5 s of world time, the length of a panel move. The sleep
  // only gives background work real time to finish.
  void Frames(int n = 30) {
    for (int i = 0; i < n; ++i) {
      world.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Gives null when the callback has not run within the frames, which is how a missing bundle
  // shows up. A folder whose panel already exists also gives null, since CreatePanel then skips
  // the callback.
  engine::SceneObject* Create(const std::string& folder) {
    engine::SceneObject* made = nullptr;
    panels->CreatePanel(folder, [&](engine::SceneObject* p) { made = p; });
    Frames();
    return made;
  }
  engine::ui::RectTransform* RectOf(engine::SceneObject* o) {
    return o->getComponent<engine::ui::RectTransform>();
  }
  // Calls the script function Probe.<name> rather than reading a field, so scripts must define
  // getters such as awakeN. Anything but a single number gives -1, which cannot be confused with a
  // count of 0.
  double Global(const std::string& name) {
    auto r = lua->GetLuaState()->CallDotted("Probe." + name, {});
    return r.size() == 1 && r[0].index() == 2 ? std::get<double>(r[0]) : -1;
  }

  engine::SceneObject* canvas = nullptr;
  data::LocalManager* local = nullptr;
  ResourceManager* resources = nullptr;
  LuaManager* lua = nullptr;
  PanelManager* panels = nullptr;
};

TEST_F(PanelTest, TwoCreatesBeforeTheTemplateArrivesMakeOnePanel) {
  int calls = 0;
  panels->CreatePanel("Lobby", [&](engine::SceneObject*) { ++calls; });
  // Joins the load already under way: its callback is dropped, and only the first one runs.
  panels->CreatePanel("Lobby", [&](engine::SceneObject*) { ++calls; });
  Frames();
  panels->CreatePanel("Lobby", [&](engine::SceneObject*) { ++calls; });  // exists: nothing
  Frames();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(canvas->childCount(), 1u);
  engine::SceneObject* panel = canvas->child("LobbyPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->getComponent<BasePanel>(), nullptr);
  EXPECT_NE(panel->getComponent<LuaBehaviour>(), nullptr);
  // Creation leaves the panel closed; opening is a separate call.
  EXPECT_FALSE(panel->getComponent<BasePanel>()->IsOpen);
  EXPECT_TRUE(LogHas(">>>>>【界面】初始化完成: LobbyPanel"));
}

TEST_F(PanelTest, CustomTemplatesAndMissingOnes) {
  engine::SceneObject* made = nullptr;
  panels->CreatePanelCustomized("Shop", "ShopCustom", [&](engine::SceneObject* p) { made = p; });
  Frames();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "ShopPanel");
  EXPECT_EQ(Create("Lobby2"), nullptr);  // no such bundle
  bool called = false;
  panels->CreatePanelCustomized("Shop2", "Nothing", [&](engine::SceneObject*) { called = true; });
  Frames();
  EXPECT_FALSE(called);
  EXPECT_EQ(canvas->childCount(), 1u);
}

TEST_F(PanelTest, DestroyingUnloadsTheBundleNamedByTheTrailingPanelOnly) {
  EXPECT_EQ(LuaBehaviour::BundleName("LobbyPanel"), "lobby.vbund");
  // Only the last "Panel" is cut, then the rest is lowercased. Cutting both would give shop.vbund,
  // which is another real bundle here, and destroying this panel would unload the wrong one.
  EXPECT_EQ(LuaBehaviour::BundleName("PanelShopPanel"), "panelshop.vbund");
  ASSERT_NE(Create("PanelShop"), nullptr);
  EXPECT_TRUE(resources->IsLoaded("panelshop.vbund"));
  panels->DestroyPanel("PanelShop");
  // The object leaves the canvas and its bundle is unloaded during ticks, not inside DestroyPanel.
  Frames(2);
  EXPECT_EQ(canvas->childCount(), 0u);
  EXPECT_FALSE(resources->IsLoaded("panelshop.vbund"));
  EXPECT_TRUE(LogHas(">>>>>【界面】: PanelShopPanel 已销毁!"));
}

TEST_F(PanelTest, OpenScalesInAndCloseParksWithTheCallbackOnlyWhenAsked) {
  engine::SceneObject* panel = Create("Lobby");
  ASSERT_NE(panel, nullptr);
  auto* base = panel->getComponent<BasePanel>();
  auto* box = RectOf(panel->find("box"));
  int closed = 0;
  base->OnCloseCompleted([&] { ++closed; });
  base->OpenUI(box);
  EXPECT_TRUE(base->IsOpen);
  // The box starts at scale 0 at once and grows to 1 over the following half second.
  EXPECT_EQ(box->localScale().x, 0.0f);
  Frames(30);  // 0.5 s
  EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);
  base->CloseUI(false, nullptr);
  EXPECT_FALSE(base->IsOpen);
  // With false the panel is parked immediately, to the right of the screen by its width plus
  // offset_x, and the close callback is not called.
  EXPECT_FLOAT_EQ(RectOf(panel)->localPosition().x, 720.0f + BasePanel::offset_x);
  EXPECT_EQ(closed, 0);
  base->OpenUI(nullptr);
  base->CloseUI(true, box);
  // The animated close reports only when its move has ended, so nothing has been counted yet.
  EXPECT_EQ(closed, 0);
  Frames(30);
  EXPECT_EQ(closed, 1);
  // The box is back at full scale after the closing move, so a later open without a box does not
  // show it shrunken.
  EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);
}

TEST_F(PanelTest, AnOpenDuringACloseMoveStaysOpen) {
  engine::SceneObject* panel = Create("Lobby");
  ASSERT_NE(panel, nullptr);
  auto* base = panel->getComponent<BasePanel>();
  auto* box = RectOf(panel->find("box"));
  int closed = 0;
  base->OnCloseCompleted([&] { ++closed; });
  base->OpenUI(nullptr);
  base->CloseUI(true, box);
  // Stops the close 5 frames in, well before its 30 are over, so that the open meets a running
  // move.
  Frames(5);
  base->OpenUI(box);
  // A full second, longer than either move. If the old close were still running, it would park the
  // panel and raise closed within this time.
  Frames(60);
  EXPECT_TRUE(base->IsOpen);
  EXPECT_EQ(closed, 0);
  EXPECT_FLOAT_EQ(RectOf(panel)->localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);
}

TEST_F(PanelTest, SlidesAndStacking) {
  engine::SceneObject* a = Create("Lobby");
  engine::SceneObject* b = Create("PanelShop");
  ASSERT_TRUE(a && b);
  auto* baseA = a->getComponent<BasePanel>();
  baseA->PushUI();
  // Panel a was created first and sat at index 0; PushUI lifts it above b.
  EXPECT_EQ(a->siblingIndex(), 1u);  // AlwaysTop
  // The slide starts exactly one screen width to the right. Popping ends farther out, at the width
  // plus offset_x.
  EXPECT_FLOAT_EQ(RectOf(a)->localPosition().x, 720.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(RectOf(a)->localPosition().x, 0.0f);
  // Empties the collected log, so the next check sees only what the second PushUI writes.
  newLines();
  baseA->PushUI();  // open already: no move, no log
  EXPECT_TRUE(newLines().empty());
  baseA->PopUI();
  Frames(30);
  EXPECT_FLOAT_EQ(RectOf(a)->localPosition().x, 720.0f + BasePanel::offset_x);
  baseA->SetPanelType(PanelType::AlwaysBottom);
  baseA->PresentUI();
  // AlwaysBottom sends the panel below its sibling when it is presented, undoing the order PushUI
  // set.
  EXPECT_EQ(a->siblingIndex(), 0u);
  // PresentUI moves vertically, from one screen height below up to 0.
  EXPECT_FLOAT_EQ(RectOf(a)->localPosition().y, -1280.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(RectOf(a)->localPosition().y, 0.0f);
  b->getComponent<BasePanel>()->OpenUI(nullptr);
  panels->CloseAllPanel();
  EXPECT_FALSE(baseA->IsOpen);
  EXPECT_FALSE(b->getComponent<BasePanel>()->IsOpen);
}

TEST_F(PanelTest, AModuleWithoutUpdateLogsNothingEachFrame) {
  // Awake is defined but Update is not, so the call made each frame finds no function and must
  // stay quiet about it.
  Run(lua, "LobbyPanel = {Awake = function() end}");
  ASSERT_NE(Create("Lobby"), nullptr);
  newLines();
  for (int i = 0; i < 5; ++i) {
    for (const std::string& line : frameLog()) EXPECT_EQ(line.find("Update"), std::string::npos) << line;
  }
}

TEST_F(PanelTest, WithoutAKnownScreenSizeTheMovesUseTheMainCanvas) {
  // Zero marks the size as unknown. It has to be set before the first move, because that move
  // reads it.
  local->ScreenSize = {0.0f, 0.0f};
  canvas->getComponent<engine::ui::Canvas>()->setReferenceSize({1080.0f, 1920.0f});
  engine::SceneObject* a = Create("Lobby");
  ASSERT_TRUE(a);
  engine::ui::Vec2 size = canvas->getComponent<engine::ui::Canvas>()->logicalSize();
  ASSERT_GT(size.x, 0.0f);
  a->getComponent<BasePanel>()->PushUI();
  EXPECT_FLOAT_EQ(RectOf(a)->localPosition().x, size.x);
  // The size taken from the canvas is also stored back, so later readers of ScreenSize get it too.
  EXPECT_FLOAT_EQ(local->ScreenSize[1], size.y);
}

TEST_F(PanelTest, TheScriptModuleIsCalledAndClicksFindTheirHandlerWhenTheyHappen) {
  // LobbyPanel must exist before the panel is created, since its Awake is called during creation.
  // The loop adds getters like clicksN because Global can only call functions.
  Run(lua, R"(
    Probe = {awake = 0, updates = 0, clicks = 0, first = 0, second = 0}
    LobbyPanel = {}
    function LobbyPanel.Awake(obj) Probe.awake = Probe.awake + 1; Probe.obj = obj end
    function LobbyPanel.Update() Probe.updates = Probe.updates + 1 end
    function LobbyPanel.OnClick() Probe.clicks = Probe.clicks + 1 end
    for _, k in ipairs({"awake", "updates", "clicks", "first", "second"}) do
      Probe[k .. "N"] = function() return Probe[k] end
    end
  )");
  engine::SceneObject* panel = Create("Lobby");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Global("awakeN"), 1);
  // Compared with zero only, as the number of updates depends on how many of the frames passed
  // before the panel appeared.
  EXPECT_GT(Global("updatesN"), 0);
  auto* behaviour = panel->getComponent<LuaBehaviour>();
  behaviour->OnClick();
  EXPECT_EQ(Global("clicksN"), 1);

  engine::SceneObject* go = panel->find("btn_go");
  lua_State* L = lua->GetLuaState()->L();
  // Runs a chunk that returns a function, wraps that function from the top of the stack, then pops
  // it so that the stack stays level between calls.
  auto fn = [&](const char* code) {
    luaL_loadstring(L, code);
    lua_pcall(L, 0, 1, 0);
    LuaFunction f = LuaFunction::FromStack(L, -1);
    lua_pop(L, 1);
    return f;
  };
  behaviour->AddClick(go, fn("return function() Probe.first = Probe.first + 1 end"));
  // A second handler for the same object is refused with a log line and the first stays, so one
  // click gives first = 1 and second = 0.
  behaviour->AddClick(go, fn("return function() Probe.second = Probe.second + 1 end"));
  EXPECT_TRUE(LogHas("a click handler for 'btn_go' exists already"));
  auto* button = go->getComponent<engine::ui::Button>();
  button->onClick().invoke();
  EXPECT_EQ(Global("firstN"), 1);
  EXPECT_EQ(Global("secondN"), 0);
  behaviour->RemoveClick(go);
  button->onClick().invoke();
  // Still 1: after RemoveClick the button's event no longer reaches the script.
  EXPECT_EQ(Global("firstN"), 1);
}

}  // namespace
}  // namespace bingo::host::testing

namespace bingo::host::testing {
namespace {

TEST_F(PanelTest, ScriptsCreateOpenAndWireAPanel) {
  // The panel callback runs later, during Frames, so its asserts are not covered by Run itself.
  // openN turns the boolean into 1 or 0 because Global accepts only numbers. AddClick sits between
  // the asserts, so the click count also shows that the callback got at least that far.
  Run(lua, R"(
    Probe = {clicks = 0}
    function Probe.clicksN() return Probe.clicks end
    function Probe.openN() return Probe.base and Probe.base.IsOpen and 1 or 0 end
    LuaHelper.GetPanelManager():CreatePanel("Lobby", function(panel)
      Probe.base = BasePanel.Of(panel)
      Probe.base:SetPanelType(BasePanel.AlwaysBottom)
      assert(Probe.base:PushUI() == Probe.base, "the moves give the panel")
      local behaviour = LuaBehaviour.Of(panel)
      behaviour:AddClick(panel:Find("btn_go"), function(go) Probe.clicks = Probe.clicks + 1 end)
      assert(not pcall(Probe.base.SetPanelType, Probe.base, 7), "an unknown panel type is refused")
      assert(Probe.base.MyType == BasePanel.AlwaysBottom, "MyType reads the stacking rule")
      Probe.base.MyType = BasePanel.Normal
      assert(Probe.base.MyType == BasePanel.Normal, "MyType is written")
      assert(not pcall(function() Probe.base.MyType = 3 end), "MyType refuses an unknown type")
    end)
    assert(PanelManager.AppFacade == nil, "the AppFacade slot starts empty")
    PanelManager.AppFacade = Probe
    assert(PanelManager.AppFacade == Probe, "the AppFacade slot keeps what the scripts store")
  )");
  Frames();
  EXPECT_EQ(Global("openN"), 1);
  canvas->child("LobbyPanel")->find("btn_go")->getComponent<engine::ui::Button>()->onClick().invoke();
  EXPECT_EQ(Global("clicksN"), 1);
  Run(lua, "LuaHelper.GetPanelManager():CloseAllPanel()");
  // The value must be 0 and not -1: the getter still answers and reports the panel as closed.
  EXPECT_EQ(Global("openN"), 0);
}

}  // namespace
}  // namespace bingo::host::testing
