/*
 * Drives the static calls of GameGlobleExtansion against a real interface built from the content
 * folder, with a fake round behind it. A call leaves its mark in one of three places: the fake's
 * list of calls, the shared record of device services, or the scene and its panels. The fixture
 * starts the interface, plugs in the round and then empties the record, so a test sees only its
 * own calls. Time moves only when a test runs frames. The round port and the record outlive a
 * single test, so setup and teardown must reset them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/content_reader.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_description.h"
#include "foundation/game_tool.h"
#include "services/recording_services.h"
#include "tests/support/frame_fixture.h"
#include "ui/dialog_panel.h"
#include "ui/game_globle_extansion.h"
#include "ui/load_panel.h"
#include "ui/red_point.h"
#include "ui/static_ui_manager.h"
#include "ui/ui_kit_startup.h"

namespace bingo::ui {
namespace {

using round::BingoGameStatus;
constexpr float kFrame = 1.0f / 60.0f;

// A round controller that only has a state.
class FakeRound final : public GameGlobleExtansion::RoundPort {
 public:
  // Empty means there is no round at all, which the tests keep apart from a round in Init or End.
  std::optional<BingoGameStatus> status;
  std::vector<std::string> calls;
  std::optional<BingoGameStatus> Status() override { return status; }
  // Pausing also moves the state, as a later status query would expect, while ResumeGame and
  // GameEndNow are only noted.
  void Pause() override { calls.push_back("Pause"), status = BingoGameStatus::Pause; }
  void ResumeGame() override { calls.push_back("ResumeGame"); }
  void GameEndNow() override { calls.push_back("GameEndNow"); }
  // Only the first text is noted. The result is an error message, and an empty one means the round
  // started.
  std::string StartGame(std::string_view gameCfg, std::string_view, std::string_view, std::string_view,
                        std::string_view, std::string_view) override {
    calls.push_back("StartGame " + std::string(gameCfg));
    return gameCfg.empty() ? "no game configuration" : "";
  }
  std::string StartTutorial(std::string_view, std::function<void()>) override { return {}; }
  std::string StartTimelinePlayer(std::string_view, std::string_view, std::string_view, std::string_view,
                                  std::string_view, std::string_view) override {
    return {};
  }
};

class FacadeTest : public bingo::testing::FrameFixture {
 protected:
  FacadeTest() : library(sprites, engine::ui::folderReader(BINGO_CONTENT_DIR)) {
    startUiKit(BINGO_CONTENT_DIR);
    EXPECT_EQ(StaticUIManager::Create(world, library), "");
    GameGlobleExtansion::SetRoundPort(&round);
    services::CallRecord::Clear();
    run(2 * kFrame);
  }
  ~FacadeTest() override {
    // The port is a plain pointer held statically and the fake dies with this fixture, so it is
    // unplugged before anything else is torn down.
    GameGlobleExtansion::SetRoundPort(nullptr);
    if (auto* root = world.find(StaticUIManager::kRootName)) world.destroy(root);
    world.tick(0.0f);
  }
  void run(float seconds) {
    // The small margin absorbs rounding in the summed frame times. run(2 * kFrame) ticks at 0 and
    // 1/60 and stops near 2/60, where an exact comparison could let a third tick in.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.tick(kFrame);
  }
  // Flattens each call to "facility.operation" and its arguments, split by spaces, such as
  // "Share.ShareToDefault hi Share", so a whole sequence compares as one list.
  std::vector<std::string> recorded() const {
    std::vector<std::string> out;
    for (const auto& c : services::CallRecord::Calls()) {
      std::string line = c.facility + "." + c.operation;
      for (const auto& a : c.args) line += " " + a;
      out.push_back(line);
    }
    return out;
  }

  engine::ui::SpriteStore sprites;
  engine::ui::ScreenLibrary library;
  FakeRound round;
};

TEST_F(FacadeTest, MaintenanceWaitsForTheRoundToEnd) {
  for (auto [status, restarts] : std::vector<std::pair<std::optional<BingoGameStatus>, bool>>{
           {BingoGameStatus::Playing, false},
           {BingoGameStatus::Pause, false},
           {BingoGameStatus::Init, true},
           {BingoGameStatus::End, true},
           {std::nullopt, true}}) {
    // The panel is closed before each case, or one opened by an earlier case would pass for a
    // restart.
    LoadPanel::CloseLoadPanel();
    round.status = status;
    GameGlobleExtansion::Preserve();
    EXPECT_EQ(LoadPanel::IsLoadPanelOpen(), restarts) << (status ? static_cast<int>(*status) : -1);
  }
}

TEST_F(FacadeTest, LostConnectionPausesARoundAndShowsTheDialog) {
  round.status = BingoGameStatus::Playing;
  GameGlobleExtansion::LostConnect();
  EXPECT_EQ(round.calls, std::vector<std::string>{"Pause"});
  EXPECT_TRUE(GameGlobleExtansion::HasDialog());
  // With no round left, a second loss must not ask the port to pause.
  round.status.reset();
  round.calls.clear();
  GameGlobleExtansion::LostConnect();
  EXPECT_TRUE(round.calls.empty());
}

TEST_F(FacadeTest, ReLoginRunsTheBarToNinetyPercent) {
  GameGlobleExtansion::ReLogin();
  EXPECT_TRUE(LoadPanel::IsLoadPanelOpen());
  EXPECT_EQ(LoadPanel::Instance()->tempProgress, 0.0f);
  // Five seconds is time enough for the bar to arrive, and it must then wait at 0.9 and not fill
  // up.
  run(5.0f);
  EXPECT_FLOAT_EQ(LoadPanel::Instance()->tempProgress, 0.9f);
}

TEST_F(FacadeTest, TheRoundEntryPassesItsTextsOnAndGivesTheirError) {
  EXPECT_EQ(GameGlobleExtansion::InitGame("{}", "q", "c", "s", "m", "r"), "");
  EXPECT_EQ(GameGlobleExtansion::InitGame("", "q", "c", "s", "m", "r"), "no game configuration");
  round.status = BingoGameStatus::Pause;
  GameGlobleExtansion::ResumeGame();
  GameGlobleExtansion::GameEndNow();
  // "StartGame " with nothing after it shows that the empty configuration still reached the round,
  // whose own error text came back.
  EXPECT_EQ(round.calls, (std::vector<std::string>{"StartGame {}", "StartGame ", "ResumeGame", "GameEndNow"}));
  GameGlobleExtansion::SetRoundPort(nullptr);
  // Without a round behind it the call must return an error text of its own and not use the
  // missing port.
  EXPECT_NE(GameGlobleExtansion::InitGame("{}", "q", "c", "s", "m", "r"), "");
}

TEST_F(FacadeTest, ListRowsSlideInOneAfterAnother) {
  engine::SceneObject* list = world.createObject("list");
  list->addComponent<engine::ui::RectTransform>();
  std::vector<engine::ui::RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* row = world.createObject("row", list);
    row->addComponent<engine::ui::RectTransform>();
    engine::SceneObject* objs = world.createObject("objs", row);
    rows.push_back(objs->addComponent<engine::ui::RectTransform>());
    rows.back()->setLocalPosition({0.0f, -100.0f * static_cast<float>(i)});
  }
  // A row without an "objs" child has nothing to slide, and the animation has to pass over it.
  world.createObject("no_objs", list)->addComponent<engine::ui::RectTransform>();
  GameGlobleExtansion::ShowListEnterAnimation(*list);
  // Rows start 0.2 s apart and each slides 0.05 s less than the one before, so they arrive at 0.5,
  // 0.65 and 0.8 s.
  const float starts[] = {0.0f, 0.2f, 0.4f}, durations[] = {0.5f, 0.45f, 0.4f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(rows[i]->localPosition().x, GameGlobleExtansion::kRowStartX);
    EXPECT_FLOAT_EQ(rows[i]->localPosition().y, -100.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(GameGlobleExtansion::RowSlideSeconds(i), durations[i]);
  }
  float now = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Stops 0.05 s after each row's start, at 0.05, 0.25 and 0.45 s. That row has then left its
    // place while the next, due 0.15 s later, has not moved.
    run(starts[i] - now + 0.05f);
    now = starts[i] + 0.05f;
    EXPECT_LT(rows[i]->localPosition().x, GameGlobleExtansion::kRowStartX) << i;
    if (i < 2) {
      EXPECT_FLOAT_EQ(rows[i + 1]->localPosition().x, GameGlobleExtansion::kRowStartX) << i;
    }
  }
  run(1.0f);
  for (auto* r : rows) EXPECT_NEAR(r->localPosition().x, 0.0f, 1e-3f);
  // Long lists: every row still slides for a while.
  EXPECT_GT(GameGlobleExtansion::RowSlideSeconds(10), 0.0f);
  // Losing 0.05 s a row from 0.5 s would give 0 at row 10 and -1.5 s at row 40, so the duration
  // needs a lower bound.
  EXPECT_GT(GameGlobleExtansion::RowSlideSeconds(40), 0.0f);
}

TEST_F(FacadeTest, DeviceServicesGetWhatTheScriptsPass) {
  // The two bytes of the accented letter check that decoding keeps UTF-8 text unchanged.
  const std::string script = "alert('h\xc3\xa9llo')";
  EXPECT_TRUE(GameGlobleExtansion::EvaluateJavaScript(foundation::GameTool::Base64Encode(script)));
  EXPECT_FALSE(GameGlobleExtansion::EvaluateJavaScript("not base64!"));
  EXPECT_TRUE(GameGlobleExtansion::ShowWebView(R"({"url": "https://example.com/"})", nullptr, nullptr));
  EXPECT_FALSE(GameGlobleExtansion::ShowWebView("{", nullptr, nullptr));
  // Five types leave only three share records below, so two of them must do nothing.
  for (int type : {1, 2, 3, 4, 0}) GameGlobleExtansion::ShareTo(type, "hi");
  GameGlobleExtansion::SetPasteBoard("");
  GameGlobleExtansion::SetPasteBoard("code");
  EXPECT_TRUE(GameGlobleExtansion::OpenHFiveGame(101, ""));
  EXPECT_TRUE(GameGlobleExtansion::OpenHFiveGame(102, R"({"game": 3})"));
  EXPECT_FALSE(GameGlobleExtansion::OpenHFiveGame(103, "[1"));
  GameGlobleExtansion::SupportChatBeginInit();
  GameGlobleExtansion::ShowFAQSections();
  // The full list is compared in order, so it also proves that the refused calls and the empty
  // paste text left no record. The malformed H5 text must fail before the base parameters are
  // added.
  EXPECT_EQ(recorded(), (std::vector<std::string>{
                            "WebView.EvaluateJavaScript " + script,
                            R"(WebView.ShowWebViewInApp {"url":"https://example.com/"})",
                            "Share.ShareToWhatsApp hi",
                            "Share.ShareToMessage hi",
                            "Share.ShareToDefault hi Share",
                            "Share.SetPasteBoardText code",
                            "H5.AddBaseParams",
                            R"(H5.SendJavaMessage 101 {"platform":"desktop"})",
                            "H5.AddBaseParams",
                            R"(H5.SendJavaMessage 102 {"game":3,"platform":"desktop"})",
                            "SupportChat.SupportChatBeginInit",
                            "SupportChat.ShowFAQSections",
                        }));
}

TEST_F(FacadeTest, RedPointsAndDropdowns) {
  engine::SceneObject* dot = world.createObject("dot");
  dot->setActive(false);
  GameGlobleExtansion::AddRedpoint(dot, "menu/faq");
  // Adding the same path twice keeps one entry, and a null object is ignored.
  GameGlobleExtansion::AddRedpoint(dot, "menu/faq");
  GameGlobleExtansion::AddRedpoint(nullptr, "menu/faq");
  ASSERT_NE(dot->getComponent<RedPoint>(), nullptr);
  EXPECT_TRUE(dot->activeSelf());
  EXPECT_EQ(dot->getComponent<RedPoint>()->KeyPaths(), std::vector<std::string>{"menu/faq"});
  GameGlobleExtansion::RemoveRedpoint(*dot);
  EXPECT_FALSE(dot->activeSelf());
  // Removal hides the object and disables the component but leaves it attached.
  EXPECT_FALSE(dot->getComponent<RedPoint>()->enabled());
}

}  // namespace
}  // namespace bingo::ui
