/*
 * Plays the guided tutorial on a BingoManager, with taps on the next step and simulated frames
 * standing in for a player and a clock. The fixture starts the tutorial and counts completion
 * calls. The tests tap, check what changed, then run frames until the manager waits again, because
 * a tap outside Tutorial_Wait is ignored. They cover the full run, an early skip and a normal
 * round on the same manager.
 */
#include "round/bingo_tutorial_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "round/bingo_manager.h"

namespace bingo::round {
namespace {

// Gives gameCfg as the text the Init calls take, not as parsed JSON. A missing file makes the
// parse throw, so the test fails during setup.
std::string sampleGameCfg() {
  std::ifstream in(std::string(BINGO_CONTENT_DIR) + "/rounds/sample_round.json");
  return nlohmann::json::parse(in)["gameCfg"].get<std::string>();
}

class Tutorial : public ::testing::Test {
 protected:
  Tutorial() : m(RoundPorts{}) {
    EXPECT_TRUE(m.InitTutorial(sampleGameCfg(), [this] { ++completions; }).ok());
  }
  // Ticks whole frames, so it can overshoot: 1.05 s gives 32 frames, about 1.067 s.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 30) m.tick(1.0f / 30);
  }
  int status(int cell) { return m.Grid().GetGridNumberStatus(cell); }

  BingoManager m;
  int completions = 0;
};

TEST_F(Tutorial, NineStepsByTapsThenTheCompletion) {
  EXPECT_EQ(m.MainStatus(), BingoGameStatus::Tutorial_Play);
  // The tutorial card: 7, 6, 29, 45, 55 and 73 start daubed; slots hold types 3 and 2.
  for (int cell : {1, 4, 7, 10, 16, 23}) EXPECT_EQ(status(cell), 1) << cell;
  EXPECT_EQ(status(6), 0);
  EXPECT_EQ(m.Skills().Slots()[0].current_skill_type, 3);
  EXPECT_EQ(m.Skills().Slots()[1].current_skill_type, 2);
  m.Tutorial().OnClickNextStep();  // not waiting yet: ignored
  EXPECT_EQ(m.Tutorial().CurrentStep(), 0);
  run(0.6f);
  ASSERT_EQ(m.MainStatus(), BingoGameStatus::Tutorial_Wait);

  // The guide step expected before each tap. It skips numbers, so it is checked apart from
  // CurrentStep, which rises by one per tap.
  const int funnel[] = {3, 4, 6, 8, 9, 10, 12, 13, 15};
  for (int step = 0; step < 9; ++step) {
    ASSERT_EQ(m.MainStatus(), BingoGameStatus::Tutorial_Wait) << step;
    EXPECT_EQ(m.Tutorial().GetGuideStep(), funnel[step]);
    m.Tutorial().OnClickNextStep();
    EXPECT_EQ(m.Tutorial().CurrentStep(), step + 1);
    // No frame has run since the tap, so these effects must happen inside OnClickNextStep itself.
    switch (step) {
      case 0:
        EXPECT_EQ(m.Spawner().CurrentBall(), 17);
        break;
      case 2:
        EXPECT_EQ(status(6), 1);  // 17 daubed
        break;
      case 3:
        EXPECT_EQ(m.MemorySelect().state, 1);
        EXPECT_EQ(m.Skills().Slots()[0].current_skill_type, 1);
        EXPECT_EQ(m.Skills().Slots()[0].current_energy, 0);
        break;
      case 4:
        EXPECT_EQ(m.MemorySelect().state, 2);
        EXPECT_EQ(m.MemorySelect().list_selected_numbers, std::vector<int>{63});
        break;
      case 5:
        EXPECT_EQ(status(21), 1);  // 63 daubed
        EXPECT_EQ(m.MemorySelect().state, 3);
        break;
      case 6:
        EXPECT_TRUE(m.CustomSelect().open);
        EXPECT_EQ(m.Skills().Slots()[1].current_skill_type, 4);
        break;
      case 7:
        // Row 1 is cells 1, 6, 11, 16 and 21: 1 and 16 started daubed, steps 2 and 5 filled 6 and
        // 21, and this step fills the last.
        EXPECT_EQ(status(11), 1);  // 32 daubed: row 1 complete
        EXPECT_FALSE(m.CustomSelect().open);
        EXPECT_TRUE(m.Grid().HasBingo());
        break;
      case 8:
        EXPECT_FALSE(m.Grid().HasBingo());  // claimed
        EXPECT_GE(status(1), static_cast<int>(BingoNumberStatus::Bingo_lv1));
        break;
      default:
        break;
    }
    // The last wait stops just short of the completion delay, so the check below catches a
    // callback that comes too early.
    run(step == 8 ? 1.4f : 1.05f);
  }
  EXPECT_EQ(completions, 0);  // 1.5 s after the last tap
  run(0.2f);
  EXPECT_EQ(completions, 1);
  EXPECT_GT(m.Score().TotalScore(), 0);  // the tutorial's daubs and claim score as in a round
  EXPECT_TRUE(m.Timeline().WriteData().empty());
  run(3.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(m.MainStatus(), BingoGameStatus::Tutorial_Wait);
}

TEST_F(Tutorial, SkipCallsTheCompletionOnceAndStopsTheSteps) {
  run(0.6f);
  for (int step = 0; step < 4; ++step) {
    m.Tutorial().OnClickNextStep();
    run(1.05f);
  }
  ASSERT_EQ(m.Tutorial().CurrentStep(), 4);
  // The memory selection is still open here. A repeated skip, another tap and five more seconds
  // must not add a second completion.
  m.Tutorial().SkipGuide();
  m.Tutorial().SkipGuide();
  EXPECT_EQ(completions, 1);
  m.Tutorial().OnClickNextStep();
  run(5.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(m.Tutorial().CurrentStep(), 4);
}

TEST_F(Tutorial, ARoundAfterTheTutorialIsANormalRound) {
  run(0.6f);
  m.Tutorial().SkipGuide();
  std::ifstream in(std::string(BINGO_CONTENT_DIR) + "/rounds/sample_round.json");
  auto e = nlohmann::json::parse(in);
  ASSERT_TRUE(m.InitGame(e["gameCfg"].get<std::string>(), e["queue"].get<std::string>(),
                         e["chessboard"].get<std::string>(), e["skill"].get<std::string>(),
                         e["memory_skill"].get<std::string>(), e["room_extra_cfg"].get<std::string>())
                  .ok());
  EXPECT_EQ(m.MainStatus(), BingoGameStatus::Begin);
  // Cells that started daubed in the tutorial, such as 1 and 4, must be back at 0. Cell 12, the
  // centre, is left out.
  for (int c = 0; c < 25; ++c) {
    if (c == 12) continue;
    EXPECT_EQ(status(c), 0) << c;
  }
}

}  // namespace
}  // namespace bingo::round
