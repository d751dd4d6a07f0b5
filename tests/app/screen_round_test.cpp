/*
 * Plays whole bingo rounds through the app's screen without a window and checks both what the
 * screen shows and what the round holds. The fixture loads the sample round, starts it on a
 * temporary folder and then drives it by hand: frames pass time, and clicks enter at screen
 * positions worked out from the objects themselves. Finished rounds leave a record file, which is
 * read back and replayed apart from the live round. Any change to the round entry or to the safe
 * area has to come before the start, since that is when the round takes them in.
 */
#include "app/screen_round.h"

#include <gtest/gtest.h>

#include <simdjson.h>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/round_entry_file.h"
#include "round/bingo_data_manger.h"
#include "engine/ui/rect_transform.h"
#include "engine/vibration.h"
#include "tests/support/temp_dir.h"
#include "replay/replay_input.h"

namespace bingo::app {
namespace {

using round::BingoGameStatus;
using Kind = replay::ReplayVerdict::Kind;

// Each test gets its own fixture, so changing the entry in one test leaves the others alone.
// Rounds started within one test share the same data folder, which is why their record files add
// up there.
class ScreenRoundTest : public ::testing::Test {
 protected:
  ScreenRoundTest() {
    engine::ui::Screen::setSize(1080, 1920);
    engine::ui::Screen::setSafeAreaTop(0);
    std::string error;
    entry =
        *ReadRoundEntryFile(std::filesystem::path(BINGO_CONTENT_DIR) / "rounds" / "sample_round.json", error);
  }

  // A failed start is reported with EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value. The round is still returned, and the test goes on.
  std::unique_ptr<ScreenRound> start(bool autoplay) {
    auto r = std::make_unique<ScreenRound>(ScreenRound::Options{BINGO_CONTENT_DIR, data.path(), autoplay});
    std::string error;
    EXPECT_TRUE(r->Start(entry, error)) << error;
    return r;
  }
  // The number of the card's first cell is called first, so that a called number is on the card
  // from the first ball on, whatever the sample round's order.
  void firstBallOnTheCard() {
    std::vector<int> queue = *round::BingoDataManger::ParamStringToIntArr(entry.queue);
    const int first = round::BingoDataManger::ParamStringToIntArr(entry.chessboard)->front();
    // The number is taken out before it is put in front, so the queue keeps its length and never
    // calls it twice. With queue 5, 9, 3 and first cell 3, the result is 3, 5, 9.
    std::erase(queue, first);
    queue.insert(queue.begin(), first);
    entry.queue = round::BingoDataManger::IntArrToParamString(queue);
  }
  // Runs whole frames until their summed length reaches the asked time, so it may overshoot by up
  // to about one frame. The waits in the tests therefore keep some room around the moments they
  // look for.
  static void frames(ScreenRound& r, float seconds, float frame = 1.0f / 60) {
    for (float t = 0; t < seconds; t += frame) r.Frame(frame);
  }
  // Press and release are handed over at once, with no frame between or after them. Tests can
  // check the effect of a tap directly after this call, before any time has passed in the round.
  static void click(ScreenRound& r, engine::ui::Vec2 at) {
    r.input().handle(engine::InputEvent{engine::InputEvent::Kind::PointerDown, 0, at.x, at.y, 0, {}});
    r.input().handle(engine::InputEvent{engine::InputEvent::Kind::PointerUp, 0, at.x, at.y, 0, {}});
  }
  // The path must name an existing object with a RectTransform, as neither lookup is checked. The
  // object's position is turned into the screen coordinates that the input takes.
  static engine::ui::Vec2 screenOf(ScreenRound& r, const std::string& path) {
    auto* rect = r.screen().find(path)->getComponent<engine::ui::RectTransform>();
    return r.canvas().worldToScreen(rect->worldPosition());
  }
  // Verifies a written round file as bingo-replay reads it.
  static replay::ReplayVerdict verifyFile(const std::filesystem::path& file) {
    // Parser, case and replayer are all new here, so the verdict rests on the file's content and
    // on nothing kept from the live round.
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    EXPECT_EQ(parser.load(file.string()).get(doc), simdjson::SUCCESS);
    replay::ReplayCase c;
    std::string error;
    EXPECT_TRUE(replay::ReadReplayCase(doc, c, error)) << error;
    replay::RoundReplayer replayer;
    return replayer.Verify(c);
  }

  testing::TempDir data;
  round::RoundEntry entry;
};

TEST_F(ScreenRoundTest, TheScreenFollowsTheRound) {
  auto r = start(false);
  ui::BingoRoundScreen& s = r->screen();
  r->Frame(1.0f / 60);
  // The begin countdown.
  EXPECT_TRUE(s.activeAt("panel_begin_timer"));
  // After a single frame the countdown still shows its first number. The waits below add up to
  // about 3.2 s for the GO! and 4.2 s for play.
  EXPECT_EQ(s.textAt("panel_begin_timer/txt_count"), "3");
  EXPECT_EQ(s.textAt("top_panel/bg_txt_level_timer/txt_game_timer"), "");
  EXPECT_FALSE(s.activeAt("top_panel/txt_score_factor"));
  frames(*r, 3.2f);
  EXPECT_EQ(s.textAt("panel_begin_timer/txt_count"), "GO!");
  frames(*r, 1.0f);
  ASSERT_EQ(r->round().MainStatus(), BingoGameStatus::Playing);
  EXPECT_FALSE(s.activeAt("panel_begin_timer"));
  // Only the first three characters are compared, so any second from 1:20 to 1:29 passes and the
  // exact frame at which play began does not matter.
  EXPECT_EQ(s.textAt("top_panel/bg_txt_level_timer/txt_game_timer").substr(0, 3), "1:2");
  // Every cell shows its number; the free centre is daubed.
  const auto& cells = r->round().Grid().Cells();
  for (int i = 0; i < 25; ++i) {
    if (i == 12) continue;
    EXPECT_EQ(s.textAt("grid_bingo/grid/item" + std::to_string(i) + "/txt_number"),
              std::to_string(cells[static_cast<std::size_t>(i)].currentNumber));
  }
  // The first ball is up with its letter, the countdown bar runs.
  const int ball = r->round().Spawner().CurrentBall();
  ASSERT_GT(ball, 0);
  // Each letter covers fifteen numbers. Subtracting 1 first keeps the last number of a group in
  // it: 15 gives 14 / 15 = 0, so B15, while 16 gives 15 / 15 = 1, so I16.
  EXPECT_EQ(s.textAt("ball_spawner/current_ball/txt_number"),
            std::string(1, "BINGO"[(ball - 1) / 15]) + std::to_string(ball));
  const float bar = s.find("ball_spawner/img_active_timer_bar_bg/img_active_timer_bar")
                        ->getComponent<engine::ui::Image>()
                        ->fillAmount();
  EXPECT_GT(bar, 0.0f);
  EXPECT_LT(bar, 1.0f);
}

TEST_F(ScreenRoundTest, TapsOnTheCardScoreAndLock) {
  // This edits the entry, so it has to run before the round is started from it.
  firstBallOnTheCard();
  auto r = start(false);
  ui::BingoRoundScreen& s = r->screen();
  frames(*r, 4.6f);
  ASSERT_EQ(r->round().MainStatus(), BingoGameStatus::Playing);
  const auto& cells = r->round().Grid().Cells();
  int called = -1, uncalled = -1;
  for (int i = 0; i < 25; ++i) {
    if (i == 12) continue;
    // A negative age marks a number that has not been called yet. The loop keeps the first cell of
    // each sort and passes over the free centre, index 12.
    const float age = r->round().Spawner().GetNumberAge(cells[static_cast<std::size_t>(i)].currentNumber);
    if (age >= 0 && called < 0) called = i;
    if (age < 0 && uncalled < 0) uncalled = i;
  }
  // A tap on a number not yet called: the penalty look, the evaluation, the score falls, and
  // the cell takes no second tap for half a second.
  ASSERT_GE(uncalled, 0);
  const std::string u = "grid_bingo/grid/item" + std::to_string(uncalled);
  click(*r, s.cellScreenPosition(uncalled));
  EXPECT_TRUE(s.activeAt(u + "/img_penalties"));
  EXPECT_EQ(s.textAt("anim_effects/anim_select_evaluation"), "Uh-oh!");
  // The score is kept after the first tap, and the second tap follows with no frame between. An
  // unchanged score shows that the lock refused it, since another penalty would have lowered the
  // score again.
  const int afterPenalty = r->round().Score().TotalScore();
  click(*r, s.cellScreenPosition(uncalled));
  EXPECT_EQ(r->round().Score().TotalScore(), afterPenalty);
  frames(*r, 0.6f);
  EXPECT_FALSE(s.activeAt(u + "/img_penalties"));
  // A wrong tap locks the cell only for a while: after 0.6 s, just past the half second, it can be
  // pressed again. A daubed cell, checked at the end of this test, stays locked.
  EXPECT_TRUE(s.find(u)->getComponent<engine::ui::Button>()->interactable());

  ASSERT_GE(called, 0) << "the first ball is on the card";
  const std::string c = "grid_bingo/grid/item" + std::to_string(called);
  // Read after the penalty, so that the gain is measured from the lowered score.
  const int before = r->round().Score().TotalScore();
  click(*r, s.cellScreenPosition(called));
  EXPECT_TRUE(s.activeAt(c + "/img_number_selected"));
  EXPECT_GT(r->round().Score().TotalScore(), before);
  EXPECT_EQ(s.textAt("top_panel/bg_txt_score/txt_score"), std::to_string(r->round().Score().TotalScore()));
  EXPECT_EQ(s.director().floatingTextsShown() > 0, true);
  frames(*r, 0.6f);
  EXPECT_FALSE(s.find(c)->getComponent<engine::ui::Button>()->interactable());  // daubed for good
}

TEST_F(ScreenRoundTest, PauseAndResumeThroughThePausePanel) {
  auto r = start(false);
  frames(*r, 5.0f);
  click(*r, screenOf(*r, "top_panel/btn_pause"));
  EXPECT_EQ(r->round().MainStatus(), BingoGameStatus::Pause);
  EXPECT_TRUE(r->screen().activeAt("PausePanel"));
  const float clock = r->round().GameTimer();
  frames(*r, 1.0f);
  // Exact equality is meant here: a paused clock must take no time at all from the sixty or so
  // frames just run, not merely a little.
  EXPECT_EQ(r->round().GameTimer(), clock);
  click(*r, screenOf(*r, "PausePanel/panel/btn_resume"));
  EXPECT_EQ(r->round().MainStatus(), BingoGameStatus::Playing);
  EXPECT_FALSE(r->screen().activeAt("PausePanel"));
}

// A player clicking cells by their place on the screen at a display rate with uneven frames; the
// round written at the end replays to a match, from the file as the verifier reads it.
TEST_F(ScreenRoundTest, ARoundPlayedByClicksReplaysToAMatch) {
  // The recorder is put in place before the round starts, so that no vibration is missed when its
  // count is compared with the screen's own at the end.
  engine::RecordingVibration vibration;
  engine::Vibration::setCurrent(&vibration);
  auto r = start(false);
  // Frame lengths go round from about 7 ms to 31 ms, so frames do not fall evenly on the round's
  // own steps. The replay must match in spite of that.
  const float jitter[] = {1.0f / 60, 1.0f / 75, 1.0f / 50, 1.0f / 144, 0.031f};
  int daubs = 0;
  // The frame limit only stops a round that never ends; the assertion after the loop then fails
  // instead of the test hanging.
  for (int f = 0; f < 200000 && !r->Finished(); ++f) {
    r->Frame(jitter[f % 5]);
    if (r->round().MainStatus() != BingoGameStatus::Playing) continue;
    const auto& cells = r->round().Grid().Cells();
    for (int i = 0; i < 25; ++i) {
      if (r->round().Grid().GetGridNumberStatus(i) != 0) continue;
      // A cell is clicked once its number has been out for 0.7 s, and again in later frames as
      // long as its status stays 0. The counter therefore counts clicks sent, not cells daubed.
      if (r->round().Spawner().GetNumberAge(cells[static_cast<std::size_t>(i)].currentNumber) >= 0.7f) {
        click(*r, r->screen().cellScreenPosition(i));
        ++daubs;
      }
    }
    if (r->round().Grid().HasBingo()) click(*r, screenOf(*r, "btn_bingo"));
  }
  ASSERT_TRUE(r->Finished());
  EXPECT_GT(daubs, 5);
  EXPECT_GT(r->StepsRun(), 30 * 20);
  EXPECT_GT(r->round().ResultRecord().score.daub_score, 0);
  ASSERT_TRUE(r->Verdict());
  EXPECT_EQ(r->Verdict()->kind, Kind::Match) << r->Verdict()->reason;
  ASSERT_FALSE(r->RecordFile().empty()) << r->Error();
  EXPECT_EQ(r->RecordFile().parent_path(), data.path() / "rounds");
  // The first verdict comes from the running app, this one from the written file. Both must match,
  // so a fault in writing or reading the record shows up even if the round itself replays well.
  EXPECT_EQ(verifyFile(r->RecordFile()).kind, Kind::Match);
  // The score panel shows the breakdown and the verdict.
  ui::BingoRoundScreen& s = r->screen();
  EXPECT_TRUE(s.activeAt("ScorePanel"));
  EXPECT_EQ(s.textAt("ScorePanel/panel/txt_total"),
            "Total " + std::to_string(r->round().ResultRecord().score.total));
  EXPECT_EQ(s.textAt("ScorePanel/panel/txt_verdict"), "Replay check: match");
  // The clock's three warnings (below 61, 31 and 11 s) and one per bingo press reach the device.
  engine::Vibration::setCurrent(nullptr);
  EXPECT_EQ(static_cast<int>(vibration.calls().size()), s.vibrations());
  EXPECT_GE(vibration.calls().size(), 3u);
  EXPECT_EQ(vibration.calls().front(), engine::Vibration::kShortMillis);
}

TEST_F(ScreenRoundTest, AutoplayAtAnyRateReplaysToAMatch) {
  for (float frame : {1.0f / 144, 1.0f / 24}) {
    auto r = start(true);
    for (int f = 0; f < 200000 && !r->Finished(); ++f) r->Frame(frame);
    ASSERT_TRUE(r->Finished());
    ASSERT_TRUE(r->Verdict());
    EXPECT_EQ(r->Verdict()->kind, Kind::Match) << frame << ": " << r->Verdict()->reason;
    EXPECT_EQ(verifyFile(r->RecordFile()).kind, Kind::Match);
  }
  // Continue on the score panel starts the next round, which has its own file.
  auto r = start(true);
  for (int f = 0; f < 200000 && !r->Finished(); ++f) r->Frame(1.0f / 60);
  ASSERT_TRUE(r->Finished());
  click(*r, screenOf(*r, "ScorePanel/panel/btn_close"));
  // The checks for the new round come after one more frame, not directly after the click.
  r->Frame(1.0f / 60);
  EXPECT_FALSE(r->Finished());
  EXPECT_EQ(r->round().MainStatus(), BingoGameStatus::Begin);
  EXPECT_FALSE(r->screen().activeAt("ScorePanel"));
  for (int f = 0; f < 200000 && !r->Finished(); ++f) r->Frame(1.0f / 60);
  ASSERT_TRUE(r->Verdict());
  EXPECT_EQ(r->Verdict()->kind, Kind::Match);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(data.path() / "rounds"))
    files += e.path().extension() == ".json";
  // Two rounds at the two frame rates plus two played one after the other make four files in the
  // shared folder. Fewer would mean that one round had overwritten another's record.
  EXPECT_EQ(files, 4);
}

TEST_F(ScreenRoundTest, SkillSlotsShowTheirLevelWithinTheMarks) {
  auto r = start(false);
  ui::BingoRoundScreen& s = r->screen();
  struct Case {
    int level;
    int marks;
  };
  // Levels outside the three marks are held to the ends: 7 lights three marks and -2 lights none.
  // The last field passed to the slot switches the active animation and follows the level's sign
  // here.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{7, 3}, Case{-2, 0}}) {
    s.ShowSkillSlot(1, round::SkillSlotLook{2, c.level, 0.5f, c.level > 0});
    int shown = 0;
    for (int n = 1; n <= 3; ++n)
      shown += s.activeAt("skill_bar/skill_1/level/level_" + std::to_string(n)) ? 1 : 0;
    EXPECT_EQ(shown, c.marks) << c.level;
    EXPECT_EQ(s.activeAt("skill_bar/skill_1/anim_skill_active"), c.level > 0);
  }
}

TEST_F(ScreenRoundTest, CellLooksForEveryStatus) {
  auto r = start(false);
  ui::BingoRoundScreen& s = r->screen();
  using St = round::BingoNumberStatus;
  struct Case {
    St status;
    bool label, daub, skill, level;
  };
  for (const Case& c :
       {Case{St::Init, true, false, false, false}, Case{St::Selected, true, true, false, false},
        Case{St::SkillSelected, true, false, true, false}, Case{St::Bingo_lv1, false, false, false, true},
        Case{St::Bingo_lv4, false, false, false, true}}) {
    // The cell goes back to Init before each case, so that a look left on by the case before
    // cannot make this one pass.
    s.ShowCell(0, 0 + 7, St::Init);
    s.ShowCell(0, 7, c.status);
    const std::string b = "grid_bingo/grid/item0";
    EXPECT_EQ(s.activeAt(b + "/txt_number"), c.label) << static_cast<int>(c.status);
    EXPECT_EQ(s.activeAt(b + "/img_number_selected"), c.daub) << static_cast<int>(c.status);
    EXPECT_EQ(s.activeAt(b + "/anim_number_selected"), c.skill) << static_cast<int>(c.status);
    EXPECT_EQ(s.activeAt(b + "/img_bg"), c.level) << static_cast<int>(c.status);
    EXPECT_EQ(s.find(b)->getComponent<engine::ui::Button>()->interactable(), c.status == St::Init);
  }
}

TEST_F(ScreenRoundTest, ANotchLowersTheScreensTopEdge) {
  engine::ui::Screen::setSafeAreaTop(90);
  auto r = start(false);
  auto* rect = r->screen().root().getComponent<engine::ui::RectTransform>();
  const float inset = r->canvas().safeAreaTopInset();
  EXPECT_GT(inset, 0.0f);
  // With y pointing up, a negative top offset pulls the upper edge down by the inset while the
  // lower edge stays where it was. The screen gets shorter; it is not shifted.
  EXPECT_EQ(rect->offsetMax().y, -inset);
  EXPECT_EQ(rect->offsetMin().y, 0.0f);
  // The top panel, at the screen's top edge, sits below the notch.
  auto* top = r->screen().find("top_panel")->getComponent<engine::ui::RectTransform>();
  const float topEdge = top->worldPosition().y;
  // The notched position has already been read, so the safe area can be cleared for a second,
  // plain round. The distance between the two top panels must be exactly the inset.
  engine::ui::Screen::setSafeAreaTop(0);
  auto plain = start(false);
  EXPECT_FLOAT_EQ(
      plain->screen().find("top_panel")->getComponent<engine::ui::RectTransform>()->worldPosition().y -
          topEdge,
      inset);
}

// The tutorial's nine steps, each a panel tapped on the screen; then the round starts.
TEST_F(ScreenRoundTest, TheTutorialGoesOnByTapsOnItsStepPanels) {
  // Built by hand because the fixture's helper would start the round straight away, and here the
  // tutorial has to come first.
  auto r = std::make_unique<ScreenRound>(ScreenRound::Options{BINGO_CONTENT_DIR, data.path(), false});
  std::string error;
  ASSERT_TRUE(r->StartTutorial(entry, error)) << error;
  ui::BingoRoundScreen& s = r->screen();
  EXPECT_EQ(s.textAt("top_panel/bg_txt_score/txt_score"), "Tutorial");
  EXPECT_EQ(s.textAt("top_panel/bg_txt_level_timer/txt_game_timer"), "02:00");
  frames(*r, 0.6f);
  const engine::ui::Vec2 middle{540, 960};
  for (int step = 0; step < 9; ++step) {
    const std::string panel = "TutorialPanel/step_" + std::to_string(step);
    ASSERT_TRUE(s.activeAt(panel)) << step;
    click(*r, middle);
    // Checked with no frame in between: the tap itself must close the panel. The next panel is
    // only expected after the wait at the end of the loop.
    EXPECT_FALSE(s.activeAt(panel)) << step;
    if (step == 0) {
      EXPECT_EQ(s.textAt("ball_spawner/current_ball/txt_number"), "I17");
    } else if (step == 3) {
      EXPECT_TRUE(s.activeAt("MemorySelectUI/panel_select"));
    } else if (step == 6) {
      EXPECT_TRUE(s.activeAt("CustomSelectUI"));
    }
    frames(*r, step == 8 ? 1.6f : 1.1f);
  }
  EXPECT_TRUE(r->TutorialCompleted());
  EXPECT_FALSE(s.activeAt("TutorialPanel"));
  frames(*r, 1.1f);
  EXPECT_EQ(r->round().MainStatus(), BingoGameStatus::Begin);
}

TEST_F(ScreenRoundTest, SkippingTheTutorialStartsTheRound) {
  auto r = std::make_unique<ScreenRound>(ScreenRound::Options{BINGO_CONTENT_DIR, data.path(), false});
  std::string error;
  ASSERT_TRUE(r->StartTutorial(entry, error)) << error;
  frames(*r, 0.6f);
  click(*r, screenOf(*r, "TutorialPanel/btn_skip"));
  EXPECT_TRUE(r->TutorialCompleted());
  EXPECT_FALSE(r->screen().activeAt("TutorialPanel"));
  frames(*r, 1.1f);
  EXPECT_EQ(r->round().MainStatus(), BingoGameStatus::Begin);
  // Skipping from the first step must also close that step's own panel, not just the frame around
  // it.
  EXPECT_FALSE(r->screen().activeAt("TutorialPanel/step_0"));
}

}  // namespace
}  // namespace bingo::app
