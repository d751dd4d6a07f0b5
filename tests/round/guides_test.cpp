#include "round/bingo_round_guides.h"

#include <gtest/gtest.h>

#include "tests/round/round_fixture.h"

namespace bingo::round::testing {
namespace {

class Guides : public RoundTest {
 protected:
  Guides() { scripts.answers["LuaABManager.IsBCGroup:chessboard_0117"] = {true}; }
};

TEST_F(Guides, TheMissedNumberGuidePausesOnceAndResumesByItself) {
  ASSERT_TRUE(Start(QueueStartingWith({1, 31, 32, 33, 34})).ok());
  ToPlaying();  // ball 1 (on the card) is called
  // At the second call it has waited 3 s; at the third, 6 s: the guide opens and pauses the round.
  Frames(3 * 30 + 5);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_FALSE(manager.LeakGuide().IsOpen());
  Frames(3 * 30);
  ASSERT_TRUE(manager.LeakGuide().IsOpen());
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Pause);
  const float clockShown = manager.GameTimer();
  Frames(6 * 30);
  EXPECT_EQ(manager.GameTimer(), clockShown);  // the clock stands still while it is open
  EXPECT_TRUE(manager.LeakGuide().IsOpen());
  Frames(31);
  EXPECT_FALSE(manager.LeakGuide().IsOpen());
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  // Once per install: later calls with the number still undaubed do not open it again.
  Frames(6 * 30);
  EXPECT_FALSE(manager.LeakGuide().IsOpen());
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
}

TEST_F(Guides, ItsButtonClosesTheGuideAndTheRoundGoesOn) {
  ASSERT_TRUE(Start(QueueStartingWith({1, 31, 32, 33, 34})).ok());
  ToPlaying();
  Frames(6 * 30 + 5);
  ASSERT_TRUE(manager.LeakGuide().IsOpen());
  manager.LeakGuide().CloseUIAndResumeGame();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  manager.LeakGuide().CloseUIAndResumeGame();  // a second tap changes nothing
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
}

TEST_F(Guides, AHeadlessRoundNeverPausesForAGuide) {
  BingoManager headless(RoundPorts{.scripts = &bridge, .clock = &clock, .contentDir = BINGO_CONTENT_DIR});
  ASSERT_TRUE(headless
                  .InitGame(GameCfg(), Base64Of(QueueStartingWith({1, 31, 32, 33, 34})), Base64Of(Card()),
                            Base64Of({1, 2}), Base64Of({3, 4, 5, 16, 17, 18}), "")
                  .ok());
  for (int i = 0; i < 30 * 20; ++i) {
    headless.tick(kFrame);
    ASSERT_NE(headless.MainStatus(), BingoGameStatus::Pause) << i;
  }
}

TEST(SkillGuideMask, OneBitPerSkillType) {
  for (auto [type, bit] : {std::pair{1, 1}, {2, 2}, {3, 4}, {4, 8}, {5, 16}, {0, 0}, {-3, 0}})
    EXPECT_EQ(SkillGuideUI::GuideBit(type), bit) << type;
}

}  // namespace
}  // namespace bingo::round::testing
