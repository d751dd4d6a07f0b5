/*
 * Drives the dialog, loading and effect overlays through their static entry points and checks what
 * they show after a known amount of frame time. The fixture builds them into one world with
 * recorded scripts and vibration; a test then calls an entry point, lets run() tick the world and
 * reads the panels' public fields. The panels, the script layer, the vibration and the initialize
 * flag are reached through statics, so the fixture has to put them back after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/content_reader.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_description.h"
#include "engine/vibration.h"
#include "host/game_manager.h"
#include "services/recording_services.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/recording_script_layer.h"
#include "ui/dialog_panel.h"
#include "ui/effect_panel.h"
#include "ui/game_globle_extansion.h"
#include "ui/load_panel.h"
#include "ui/static_ui_manager.h"
#include "ui/ui_kit_startup.h"

namespace bingo::ui {
namespace {

using engine::ui::TextAlignment;

constexpr float kFrame = 1.0f / 60.0f;

// The three overlays built from their screen templates in the content folder, with the
// scripts, the vibration and the device services recorded.
class OverlayTest : public bingo::testing::FrameFixture {
 protected:
  OverlayTest() : library(sprites, engine::ui::folderReader(BINGO_CONTENT_DIR)) {
    startUiKit(BINGO_CONTENT_DIR);
    host::GameManager::Scripts().SetLayer(&scripts);
    engine::Vibration::setCurrent(&vibration);
    services::CallRecord::Clear();
    EXPECT_EQ(StaticUIManager::Create(world, library), "");
    // Keep this at two frames: ProgressMovesAFifthPerSecondContinuesAndJumpsDown expects the bar
    // to have moved for exactly 2 * kFrame when its body begins.
    run(2 * kFrame);  // start steps: the bar heads for 0.1
    EffectPanel::SetHideMoneyUI(nullptr);
  }
  // Undoes the static state while the fixture's members are still alive, since scripts and
  // vibration are destroyed only after this body. The root is destroyed and the world ticked,
  // without moving time, while both recorders are still installed.
  ~OverlayTest() override {
    EffectPanel::SetHideMoneyUI(nullptr);
    GameGlobleExtansion::SetRoundPort(nullptr);
    host::GameManager::initialize = false;
    if (auto* root = world.find(StaticUIManager::kRootName)) world.destroy(root);
    world.tick(0.0f);
    engine::Vibration::setCurrent(nullptr);
    host::GameManager::Scripts().SetLayer(nullptr);
  }
  // Ticks whole frames until the time is covered, so part of a frame counts as a full one. The
  // 1e-4 slack keeps the rounding error of the summed t from adding a frame: 2 * kFrame gives two
  // ticks, not three.
  void run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.tick(kFrame);
  }
  DialogPanel& dialog() { return *DialogPanel::Instance(); }
  LoadPanel& load() { return *LoadPanel::Instance(); }
  EffectPanel& effect() { return *EffectPanel::Instance(); }
  int logins() const {
    return static_cast<int>(scripts.count("HttpLogin", "GuestLogin") + scripts.count("HttpLogin", "AutoLogin"));
  }

  // Declared before library, because members are constructed in this order and library's
  // constructor takes it.
  engine::ui::SpriteStore sprites;
  engine::ui::ScreenLibrary library;
  bingo::testing::RecordingScriptLayer scripts;
  engine::RecordingVibration vibration;
};

TEST_F(OverlayTest, DialogContentFollowsBodyLengthTitleAndButton) {
  struct Case {
    std::string body, title, button;
    TextAlignment alignment;
    bool titleShown;
    std::string buttonText;
  };
  const std::string forty(40, 'x'), thirtyNine(39, 'x');
  // Characters, not bytes: 39 two-byte letters are still a short body.
  const std::string thirtyNineWide = [] {
    // 39 letters make 78 bytes, so a limit counted in bytes would align this body to the left.
    std::string s;
    for (int i = 0; i < 39; ++i) s += "\xc3\xa9";
    return s;
  }();
  for (const Case& c : std::vector<Case>{{thirtyNine, "Notice", "", TextAlignment::UpperCenter, true, "OK"},
                                         {forty, "", "Go", TextAlignment::UpperLeft, false, "Go"},
                                         {thirtyNineWide, "", "", TextAlignment::UpperCenter, false, "OK"}}) {
    DialogPanel::SetContent(c.body, c.title, c.button);
    DialogPanel::OpenPanel(true, true);
    EXPECT_EQ(dialog().txt_des->alignment(), c.alignment) << c.body.size();
    EXPECT_EQ(dialog().txt_title->object().activeSelf(), c.titleShown);
    EXPECT_EQ(dialog().txt_btn->text(), c.buttonText);
    EXPECT_TRUE(DialogPanel::IsOpen());
  }
}

TEST_F(OverlayTest, ButtonsHideOnlyAnAutoClosingDialogAndRunTheirActions) {
  for (bool autoClose : {true, false}) {
    for (bool confirm : {true, false}) {
      int confirmed = 0, closed = 0;
      DialogPanel::SetContent("Body", "Title", "");
      DialogPanel::OnConfirm([&] { ++confirmed; });
      DialogPanel::OnClose([&] { ++closed; });
      DialogPanel::OpenPanel(true, autoClose);
      (confirm ? dialog().btn_confirm : dialog().btn_close)->press();
      EXPECT_EQ(DialogPanel::IsOpen(), !autoClose) << autoClose << confirm;
      EXPECT_EQ(confirmed, confirm ? 1 : 0);
      EXPECT_EQ(closed, confirm ? 0 : 1);
      // Without an argument OnClose closes the panel instead of storing an action. The counts are
      // checked before it, so it cannot disturb them.
      DialogPanel::OnClose();
      EXPECT_FALSE(DialogPanel::IsOpen());
    }
  }
}

TEST_F(OverlayTest, ANewDialogRunsNoActionOfTheOneBefore) {
  int earlier = 0;
  DialogPanel::SetContent("First", "", "");
  DialogPanel::OnConfirm([&] { ++earlier; });
  DialogPanel::OnClose([&] { ++earlier; });
  DialogPanel::OpenPanel(true, false);  // the caller was to close it
  // LostConnect brings its own text, button and actions, which have to replace the two stored
  // above even though the first dialog was never closed.
  GameGlobleExtansion::LostConnect();
  EXPECT_EQ(dialog().txt_des->text(), DialogPanel::kLostText);
  EXPECT_EQ(dialog().txt_title->text(), DialogPanel::kLostTitle);
  EXPECT_EQ(dialog().txt_btn->text(), DialogPanel::kLostButton);
  EXPECT_FALSE(dialog().btn_close->object().activeSelf());
  EXPECT_TRUE(LoadPanel::IsLoadPanelOpen());
  dialog().btn_confirm->press();
  EXPECT_EQ(earlier, 0);
  EXPECT_FALSE(DialogPanel::IsOpen());  // closes on Reconnect although the last dialog did not
}

TEST_F(OverlayTest, ReconnectLogsInAgainOnceTheScriptsRunAndIgnoresASecondPressWithinTheLock) {
  host::GameManager::initialize = true;
  GameGlobleExtansion::LostConnect();
  dialog().btn_confirm->press();  // the bar runs to 0.9, the login follows
  run(1.0f);
  EXPECT_GT(load().tempProgress, 0.15f);
  GameGlobleExtansion::LostConnect();  // dropped again: the bar is reset
  EXPECT_EQ(load().tempProgress, 0.0f);
  dialog().btn_confirm->press();  // within 1.5 s of the first press: nothing
  // 1.0 s and 0.4 s make 1.4 s since the first press, still inside the 1.5 s lock; the next 0.2 s
  // take it to 1.6 s.
  run(0.4f);
  EXPECT_EQ(load().tempProgress, 0.0f);
  EXPECT_TRUE(DialogPanel::IsOpen());
  run(0.2f);  // the lock is over
  dialog().btn_confirm->press();
  // From 0 to 0.9 at 0.2 per second takes 4.5 s, plus 0.1 s of margin. No login may have happened
  // yet, so kLoginDelay has to be longer than that margin.
  run(0.9f / LoadPanel::kSpeed + 0.1f);
  EXPECT_FLOAT_EQ(load().tempProgress, 0.9f);
  EXPECT_EQ(logins(), 0);
  run(LoadPanel::kLoginDelay + 0.1f);
  EXPECT_EQ(scripts.count("HttpLogin", "GuestLogin"), 1u);  // no token stored
}

TEST_F(OverlayTest, ReconnectBeforeTheScriptsRunStartsTheLoadingAgain) {
  LoadPanel::ChangeProgress(0.5f, {}, false);
  run(1.0f);
  DialogPanel::Reconnect();  // no game-server client here: only the bar starts again
  EXPECT_FALSE(host::GameManager::initialize);
  run(0.5f);
  EXPECT_EQ(load().tempProgress, 0.0f);
  EXPECT_EQ(logins(), 0);
}

TEST_F(OverlayTest, ProgressMovesAFifthPerSecondContinuesAndJumpsDown) {
  EXPECT_NEAR(load().tempProgress, 2 * kFrame * LoadPanel::kSpeed, 1e-4f);
  run(0.6f);
  EXPECT_FLOAT_EQ(load().tempProgress, 0.1f);
  EXPECT_EQ(load().txt_log->text(), "10%");
  LoadPanel::ChangeProgress(0.7f, {}, false);
  run(1.0f);
  const float reached = load().tempProgress;
  EXPECT_NEAR(reached, 0.3f, 0.01f);
  LoadPanel::ChangeProgress(0.8f, {}, false);  // continues from the bar
  run(kFrame);
  EXPECT_GT(load().tempProgress, reached);
  // A frame moves the bar by about 0.0033, so a restart from 0 or a jump to 0.8 would fall outside
  // these bounds.
  EXPECT_LT(load().tempProgress, reached + 0.01f);
  run(3.0f);
  EXPECT_FLOAT_EQ(load().tempProgress, 0.8f);
  LoadPanel::ChangeProgress(0.5f, {}, false);  // lower than the bar: at once
  EXPECT_FLOAT_EQ(load().tempProgress, 0.5f);
  EXPECT_FLOAT_EQ(load().progressImg->fillAmount(), 0.5f);
  EXPECT_EQ(load().txt_log->text(), "50%");
  load().object().setActive(false);  // an inactive overlay takes no progress
  // The call is dropped, not kept for later: once the panel is active again the bar stays at 0.5
  // for a full second.
  LoadPanel::ChangeProgress(0.9f, {}, true);
  load().object().setActive(true);
  run(1.0f);
  EXPECT_FLOAT_EQ(load().tempProgress, 0.5f);
}

// 0.125 is exact in binary, so 12.5 is a true tie: rounding to even would give 12. Cutting off the
// fraction would make 45 of 0.456.
TEST(LoadPanelText, PercentRoundsHalfAwayFromZero) {
  for (auto [fill, text] : std::vector<std::pair<float, std::string>>{
           {0.0f, "0%"}, {0.004f, "0%"}, {0.456f, "46%"}, {0.125f, "13%"}, {1.0f, "100%"}})
    EXPECT_EQ(LoadPanel::PercentText(fill), text) << fill;
}

TEST_F(OverlayTest, TipsShowOneAfterAnotherEachForItsOwnDelay) {
  AlphaInAndOutEffect& fx = *effect().tips_effect;
  const float fade = fx.move_in_time + fx.move_out_time;
  GameGlobleExtansion::ShowTips("one", 2.0f);
  GameGlobleExtansion::ShowTips("two", 3.0f);
  GameGlobleExtansion::ShowTips("three", 0.0f);  // the effect's own hold time
  // The first tip shows at once and does not enter the list, so three calls leave two waiting.
  EXPECT_EQ(effect().tips_txt->text(), "one");
  EXPECT_EQ(effect().tips_cache_list.size(), 2u);
  // A tip lasts fade in, hold and fade out. This stops 0.1 s before the end of "one" and the next
  // run goes 0.1 s past it, so the span for "two" is measured from 0.1 s into that tip.
  run(fade + 2.0f - 0.1f);
  EXPECT_EQ(effect().tips_txt->text(), "one");
  run(0.2f);
  EXPECT_EQ(effect().tips_txt->text(), "two");
  run(fade + 3.0f - 0.2f);
  EXPECT_EQ(effect().tips_txt->text(), "two");
  run(0.2f);
  EXPECT_EQ(effect().tips_txt->text(), "three");
  run(fade + fx.delay_time + 0.1f);
  EXPECT_FALSE(fx.object().activeSelf());
}

TEST_F(OverlayTest, TheTipQueueHoldsFifty) {
  for (int i = 0; i < 60; ++i) EffectPanel::ShowTips("tip " + std::to_string(i), 0.0f);
  // "tip 0" is on show and 1 to 50 wait; 51 to 59 are dropped, so a full queue refuses the newest
  // tip and keeps the oldest.
  EXPECT_EQ(effect().tips_cache_list.size(), EffectPanel::kMaxQueuedTips);
  EXPECT_EQ(effect().tips_cache_list.back().content, "tip 50");
}

TEST_F(OverlayTest, DebugTipsShowInDebugBuildsOnly) {
  GameGlobleExtansion::ShowDebugTips("debug");
  EXPECT_EQ(effect().tips_effect->object().activeSelf(), engine::kDebugBuild);
}

// A reward list flown from the overlay's middle; the script function's calls are counted.
struct Flight {
  int calls = 0;
  // The function keeps a pointer to this object, so the Flight has to live until the run is over.
  std::function<void()> func() {
    return [this] { ++calls; };
  }
};

TEST_F(OverlayTest, RewardListsCountTheirClonesAndAlwaysEndOnce) {
  struct Case {
    const char* json;
    bool hideMoney;
    std::size_t clones;
    bool vibrates;
  };
  // Type 7 has no picture from the scripts, type 99 is given no end object.
  for (const Case& c : std::vector<Case>{{R"({"1": 2})", false, 6, true},
                                         {R"({"21": 3})", false, 3, true},
                                         {R"({"22": 9})", false, 6, true},
                                         {R"({"52": 0.5})", false, 0, false},
                                         {R"({"1": 5, "3": 1})", true, 0, false},
                                         {R"({"7": 2})", false, 0, true},
                                         {R"({"99": 1})", false, 0, true},
                                         {R"(not json)", false, 0, false},
                                         {"", false, 0, false}}) {
    EffectPanel::SetHideMoneyUI([&] { return c.hideMoney; });
    vibration.clear();
    Flight flight;
    // c.json is a plain pointer; the std::string makes this compare the text.
    engine::SceneObject* ended = std::string(c.json) == R"({"7": 2})" ? effect().fly_begin_default : nullptr;
    effect().PlayRewardListFlyEffect(c.json, nullptr, ended, flight.func());
    EXPECT_EQ(effect().FlyingCount(), c.clones) << c.json;
    run(3.0f);
    // Exactly one call, even for a list that cannot be read or flies nothing, so a caller waiting
    // for the end is not left waiting.
    EXPECT_EQ(flight.calls, 1) << c.json;
    EXPECT_FALSE(effect().obj_mask->activeSelf()) << c.json;
    EXPECT_FALSE(effect().is_flying);
    EXPECT_EQ(effect().FlyingCount(), 0u) << c.json;
    EXPECT_EQ(!vibration.calls().empty(), c.vibrates) << c.json;
  }
}

TEST_F(OverlayTest, WheelClonesLeaveAtTheirTimes) {
  effect().PlayRewardListFlyEffect(R"({"21": 3})", nullptr, nullptr, nullptr);
  std::vector<engine::motion::SkeletonAnimation*> clones;
  for (std::size_t i = 0; i < effect().object().childCount(); ++i)
    if (auto* s = effect().object().child(i)->getComponent<engine::motion::SkeletonAnimation>();
        s && s->object().name() == "spine_wheel_gold" && s->object().activeSelf())
      clones.push_back(s);
  ASSERT_EQ(clones.size(), 3u);
  auto flying = [&] {
    int n = 0;
    // An empty track gives a null entry, so that is tested first. Animation "2" marks a clone that
    // has left.
    for (auto* s : clones) n += s->current(0) && s->current(0)->animationName() == "2";
    return n;
  };
  const float departures[] = {0.2f, 0.32f, 0.44f};
  // Whole frames counted from the start of the list: runTo takes absolute times, and no rounding
  // error builds up between departures.
  int frames = 0;
  auto runTo = [&](float seconds) {
    for (; static_cast<float>(frames) * kFrame < seconds; ++frames) world.tick(kFrame);
  };
  for (int i = 0; i < 3; ++i) {
    // The margin of 0.02 s is a little more than one frame of 0.0167 s, so the departure at 0.32
    // is looked at around 0.30 and 0.34.
    runTo(departures[i] - 0.02f);
    EXPECT_EQ(flying(), i) << departures[i];
    runTo(departures[i] + 0.02f);
    EXPECT_EQ(flying(), i + 1) << departures[i];
  }
}

TEST_F(OverlayTest, ASecondListWithinTheHideDelayKeepsTheMaskUp) {
  Flight first, second;
  effect().PlayRewardListFlyEffect(R"({"99": 1})", nullptr, nullptr, first.func());  // lands at once
  run(0.3f);
  effect().PlayRewardListFlyEffect(R"({"2": 1})", nullptr, nullptr, second.func());
  run(0.4f);  // past the first list's hide delay
  // This is 0.7 s after the first list started and 0.4 s into the second, so the hide due from the
  // first must not take the mask down.
  EXPECT_TRUE(effect().obj_mask->activeSelf());
  EXPECT_TRUE(effect().obj_chips->activeSelf());
  run(2.5f);
  EXPECT_FALSE(effect().obj_mask->activeSelf());
  EXPECT_EQ(first.calls + second.calls, 1);  // one stored function at a time: the second list's
  EXPECT_EQ(second.calls, 1);
}

TEST_F(OverlayTest, CoinsLandAndAreRemoved) {
  Flight flight;
  effect().PlayCoinFlyEffect(effect().fly_begin_default, effect().obj_money, effect().img_reward->sprite(),
                             flight.func());
  const std::size_t coins = effect().FlyingCount();
  EXPECT_GE(coins, 4u);
  EXPECT_LE(coins, 6u);
  run(2.0f);
  EXPECT_EQ(flight.calls, 1);
  EXPECT_EQ(effect().FlyingCount(), 0u);
  effect().PlayCoinFlyEffect(nullptr, nullptr, nullptr, flight.func());  // nothing to fly: at once
  EXPECT_EQ(flight.calls, 2);
}

TEST_F(OverlayTest, BallsFlyWithTheirColumnsSpriteAndOnlyForRealNumbers) {
  for (auto [number, flies] : std::vector<std::pair<int, bool>>{{0, false}, {76, false}, {16, true}, {75, true}}) {
    effect().PlayBallFlyEffect(effect().fly_begin_default, effect().obj_money, number);
    EXPECT_EQ(effect().ball->object().activeSelf(), flies) << number;
    if (flies) {
      // Columns hold 15 numbers: 16 gives 15 / 15 = 1 and 75 gives 74 / 15 = 4. Taking 1 off first
      // keeps 75 in the last column instead of past it.
      EXPECT_EQ(effect().ball->sprite(), effect().images[static_cast<std::size_t>((number - 1) / 15)]);
      EXPECT_EQ(effect().ball_txt->text(), std::to_string(number));
    }
    run(1.0f);
    EXPECT_FALSE(effect().ball->object().activeSelf());
  }
}

}  // namespace
}  // namespace bingo::ui
