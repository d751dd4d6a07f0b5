#include <gmock/gmock.h>

#include "tests/round/round_fixture.h"

namespace bingo::round::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CardAndScoring : public RoundTest {
 protected:
  // Plays until the given number's ball is called, plus extra frames.
  void UntilCalled(int number, int extraFrames = 0) {
    for (int i = 0; i < 5000 && manager.Spawner().GetNumberAge(number) < 0; ++i) manager.tick(kFrame);
    Frames(extraFrames);
  }
};

// The ball's age decides a daub's points: Perfect 100, Fast 60, Normal 30, with the windows of
// the normal round (1.5 s, 3 s) or of the speed round (0.9 s, 1.8 s). Ages are float sums of the
// frame times; the edges are the money-deciding cases.
TEST_F(CardAndScoring, TheBallsAgeDecidesTheDaubScore) {
  const std::string speed = R"({"type":3,"ball_time":3})";
  struct Case {
    std::string room;
    int ageFrames;
    int points;
  } cases[] = {
      {"", 1, 100},     {"", 45, 100},                  // 45 frames: 1.4999999 s, still Perfect
      {"", 46, 60},     {"", 61, 60},    {"", 90, 60},  // 90 frames: 2.9999986 s, still Fast
      {"", 91, 30},     {"", 1201, 30},                 // forty seconds old: still valid
      {speed, 21, 100}, {speed, 37, 60}, {speed, 61, 30},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(QueueStartingWith({1}), {1, 2}, c.room).ok());
    ToPlaying();
    UntilCalled(1, c.ageFrames - 1);  // the ball's own frame already counts
    const float age = manager.Spawner().GetNumberAge(1);
    if (c.ageFrames == 45) {
      EXPECT_FLOAT_EQ(age, 1.4999999f);
      EXPECT_LT(age, BingoConst::BallTime_Perfect);
    }
    if (c.ageFrames == 90) {
      EXPECT_FLOAT_EQ(age, 2.9999986f);
      EXPECT_LT(age, BingoConst::BallTime_Fast);
    }
    ASSERT_TRUE(TapNumber(1));
    EXPECT_EQ(manager.Score().NumberScore(), c.points) << c.room << " " << c.ageFrames << " " << age;
  }
}

TEST_F(CardAndScoring, AWrongTapAndTapsTheCardDoesNotTake) {
  ASSERT_TRUE(Start(QueueStartingWith({1, 2, 3})).ok());
  ToPlaying();
  UntilCalled(1);
  ASSERT_TRUE(TapNumber(1));
  EXPECT_EQ(manager.Score().NumberScore(), 100);
  // A number never called: -20, the penalty look, the cell stays open.
  const int cell = manager.Grid().CellOfNumber(65);
  ASSERT_TRUE(manager.TapCell(cell));
  EXPECT_EQ(manager.Score().DecScore(), -20);
  EXPECT_EQ(manager.Grid().GetGridNumberStatus(cell), 0);
  EXPECT_THAT(view.penalties, ElementsAre(cell));
  EXPECT_EQ(view.count(view.sounds, foundation::SoundResName::GameClick_failed), 1);
  // A daubed cell takes no tap; the free centre never scores.
  EXPECT_FALSE(TapNumber(1));
  EXPECT_FALSE(manager.TapCell(12));
  EXPECT_FALSE(manager.TapCell(25));
  auto taps = RecordsOf(OprationType::Opration_ClickNumber);
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[1][2], 65);  // wrong taps are logged like valid ones
  EXPECT_EQ(manager.Score().TotalScore(), 80);
}

TEST_F(CardAndScoring, TapsOutsidePlayDoNothing) {
  ASSERT_TRUE(Start(QueueStartingWith({1})).ok());
  EXPECT_FALSE(TapNumber(1));  // in the countdown
  ToPlaying();
  manager.tick(kFrame);
  manager.OnClickPauseBtn();
  EXPECT_FALSE(TapNumber(1));
  manager.PressBingo();  // a press in Pause is neither scored nor logged
  EXPECT_EQ(manager.Score().TotalScore(), 0);
  EXPECT_TRUE(RecordsOf(OprationType::Opration_ClickNumber).empty());
  EXPECT_TRUE(RecordsOf(OprationType::Opration_DoBingo).empty());
}

TEST_F(CardAndScoring, BingoClaimsAndMultiLineCells) {
  // Row 2 runs through the free centre: four daubs complete it.
  ASSERT_TRUE(Start(QueueStartingWith({3, 18, 48, 63, 1, 2, 4, 5})).ok());
  ToPlaying();
  manager.PressBingo();  // nothing complete: -120
  EXPECT_EQ(manager.Score().DecScore(), -120);
  for (int n : {3, 18, 48, 63}) {
    UntilCalled(n);
    ASSERT_TRUE(TapNumber(n));
  }
  EXPECT_TRUE(manager.Grid().HasBingo());
  EXPECT_EQ(manager.Grid().BingoResults()[2], 1);
  manager.PressBingo();
  EXPECT_EQ(manager.Score().BingoScore(), 1000);
  EXPECT_EQ(manager.Grid().BingoResults()[2], 2);
  EXPECT_EQ(manager.Grid().GetGridNumberStatus(2), static_cast<int>(BingoNumberStatus::Bingo_lv1));

  // Column B (cells 0..4) crosses row 2 at cell 2: that cell goes to level 2 for +300 once.
  for (int n : {1, 2, 4, 5}) {
    UntilCalled(n);
    ASSERT_TRUE(TapNumber(n));
  }
  manager.PressBingo();
  EXPECT_EQ(manager.Score().BingoScore(), 2000);
  EXPECT_EQ(manager.Score().NumberBingoScore(), 300);
  EXPECT_EQ(manager.Grid().GetGridNumberStatus(2), static_cast<int>(BingoNumberStatus::Bingo_lv2));
  EXPECT_EQ(RecordsOf(OprationType::Opration_DoBingo).size(), 3u);  // the failed claim is logged too
  // The cell hit animations of a claim: A1 at once on the first cell, the others after their delays.
  Frames(30);
  EXPECT_EQ(view.count(view.hits, "0:A1"), 1);
  EXPECT_EQ(view.count(view.hits, "2:A2"), 1);
}

TEST_F(CardAndScoring, TheCentreReachesTheTopLevelAndStaysThere) {
  // Row 2, column N, both diagonals and the corners line: five lines through the centre.
  std::vector<int> numbers;
  for (int c : {2, 7, 17, 22, 10, 11, 13, 14, 0, 6, 18, 24, 4, 8, 16, 20}) numbers.push_back(CardNumber(c));
  ASSERT_TRUE(Start(QueueStartingWith(numbers)).ok());
  ToPlaying();
  for (int n : numbers) {
    UntilCalled(n);
    ASSERT_TRUE(TapNumber(n));
  }
  manager.PressBingo();
  EXPECT_EQ(manager.Grid().GetGridNumberStatus(12), static_cast<int>(BingoNumberStatus::Bingo_lv4));
  // Each corner lies in two of the claimed lines (its diagonal and the corners line): one bonus
  // each; the centre lies in all five and never earns one.
  EXPECT_EQ(manager.Grid().GetGridNumberStatus(0), static_cast<int>(BingoNumberStatus::Bingo_lv2));
  EXPECT_EQ(manager.Score().NumberBingoScore(), 4 * 300);
}

TEST_F(CardAndScoring, TheFullHouseClaimEndsTheRoundBeforeItsOwnRecord) {
  std::vector<int> all = Card();
  all.erase(all.begin() + 12);
  ASSERT_TRUE(Start(QueueStartingWith(all)).ok());
  ToPlaying();
  for (int n : all) {
    UntilCalled(n);
    ASSERT_TRUE(TapNumber(n));
  }
  // Every cell is daubed: a full house in the results already, while the round goes on.
  EXPECT_EQ(manager.GameData().AchieveCloseType(), GameEndType::FullHouse);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  const float clockAtClaim = manager.GameTimer();
  manager.PressBingo();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::End);
  EXPECT_EQ(Records().back()[1], static_cast<int>(OprationType::Opration_GameEnd));
  EXPECT_TRUE(RecordsOf(OprationType::Opration_DoBingo).empty());
  EXPECT_EQ(view.count(view.sounds, foundation::SoundResName::FullHouse), 1);
  UntilDelivered();
  EXPECT_THAT(manager.ResultJson(), HasSubstr("\"room_close_type\":3,\"fullhouse\":1"));
  int bonus = static_cast<int>(std::floor(clockAtClaim * 13.0f));
  EXPECT_EQ(manager.ResultRecord().score.time_score, bonus);
  EXPECT_EQ(manager.ResultRecord().score.total, manager.Score().TotalScore() + bonus);
}

TEST_F(CardAndScoring, AutoBingoGroupClaimsAtTimeOver) {
  scripts.answers["LuaABManager.IsBCGroup:auto_bingo"] = {true};
  ASSERT_TRUE(Start(QueueStartingWith({3, 18, 48, 63})).ok());
  ToPlaying();
  for (int n : {3, 18, 48, 63}) {
    UntilCalled(n);
    ASSERT_TRUE(TapNumber(n));
  }
  while (manager.MainStatus() == BingoGameStatus::Playing) manager.tick(kFrame);
  EXPECT_EQ(manager.Score().BingoScore(), 1000);
  EXPECT_EQ(manager.GameData().AchieveCloseType(), GameEndType::TimeOver);
  EXPECT_TRUE(RecordsOf(OprationType::Opration_DoBingo).empty());  // no event for the automatic claim
}

TEST_F(CardAndScoring, MultiplierInSinglePrecision) {
  ASSERT_TRUE(Start(QueueStartingWith({1})).ok());
  ToPlaying();
  manager.Score().SetScoreFactor(1.3f);
  UntilCalled(1, 100);  // over three seconds old: 30 points
  ASSERT_TRUE(TapNumber(1));
  EXPECT_EQ(manager.Score().NumberScore(), 30);
  EXPECT_EQ(manager.Score().ExtraScore(), 8);
  manager.Score().SetScoreFactor(1.5f);
  manager.Score().Add(ScoreType::Add_NumberActive, 0, 0.5f);
  EXPECT_EQ(manager.Score().ExtraScore(), 8 + 50);
  EXPECT_EQ(view.count(view.cues, "score_change:150"), 1);
}

TEST_F(CardAndScoring, PenaltiesAndTheBotGroupClamp) {
  scripts.answers["LuaABManager.IsBCGroup:bot_1014"] = {true};
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  BingoScoreManager& s = manager.Score();
  s.Add(ScoreType::Add_NumberActive, 0, 5.0f);  // 30
  s.Reduce(ScoreType::Dec_NumberFail);          // 30 - 20 = 10
  EXPECT_EQ(s.TotalScore(), 10);
  s.Reduce(ScoreType::Dec_BingoFail);  // would be -110: clamped at 0
  EXPECT_EQ(s.TotalScore(), 0);
  EXPECT_EQ(s.DecScore(), -30);
  EXPECT_EQ(view.count(view.cues, "score_change:-10"), 1);
  int cuesBefore = static_cast<int>(view.cues.size());
  s.Reduce(ScoreType::Dec_NumberFail);  // at 0: nothing floats, stays 0
  EXPECT_EQ(s.TotalScore(), 0);
  EXPECT_EQ(static_cast<int>(view.cues.size()), cuesBefore);

  manager.GameData().ForgetGroupAnswers();
  scripts.answers.clear();
  s.InitGame();
  s.Add(ScoreType::Add_NumberActive, 0, 5.0f);
  s.Add(ScoreType::Add_NumberActive, 1, 5.0f);
  s.Reduce(ScoreType::Dec_NumberFail);
  s.Reduce(ScoreType::Dec_NumberFail);
  s.Reduce(ScoreType::Dec_BingoFail);  // other players may go below 0
  EXPECT_EQ(s.TotalScore(), 60 - 40 - 120);
}

TEST_F(CardAndScoring, TimeBonus) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  ToPlaying();
  manager.SetGameTimer(40.5f);  // 49.5 s played: the bonus counts even without points
  EXPECT_EQ(manager.Score().TimerScore(), 526);
  manager.SetGameTimer(85.0f);  // five seconds of play and no points: none
  EXPECT_EQ(manager.Score().TimerScore(), 0);
  manager.Score().Add(ScoreType::Add_NumberActive, 0, 0.0f);
  EXPECT_EQ(manager.Score().TimerScore(), 1105);
}

// The bonus is 13 points a second left, except that a round with no points and at most ten
// seconds played earns none; "at most" includes exactly ten. Worked by hand: elapsed = length -
// clock; bonus = floor(clock x 13).
TEST_F(CardAndScoring, TimeBonusAtTheTenSecondBoundary) {
  const struct {
    const char* room;
    float clock;
    bool scored;  // one Perfect daub (100) before the bonus is read
    int bonus;
  } cases[] = {
      {"", 80.0f, false, 0},                       // 90 - 80 = 10 played, no points: none
      {"", 80.0f, true, 1040},                     // 80 x 13 = 1040
      {"", 80.5f, false, 0},                       // 9.5 played
      {"", 80.5f, true, 1046},                     // 80.5 x 13 = 1046.5
      {"", 79.5f, false, 1033},                    // 10.5 played: 79.5 x 13 = 1033.5
      {"", 90.0f, false, 0},                       // nothing played
      {"", 0.0f, true, 0},                         // time over: nothing left
      {R"({"type":1,"game_time":60})", 50.0f, false, 0},    // 60 - 50 = 10 played
      {R"({"type":1,"game_time":60})", 49.5f, false, 643},  // 10.5 played: 49.5 x 13 = 643.5
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(QueueStartingWith({}), {1, 2}, c.room).ok());
    ToPlaying();
    if (c.scored) manager.Score().Add(ScoreType::Add_NumberActive, 0, 0.0f);
    manager.SetGameTimer(c.clock);
    EXPECT_EQ(manager.Score().TimerScore(), c.bonus) << c.room << " clock " << c.clock << " scored " << c.scored;
  }
}

// In a speed round, daubs made while a number-choosing skill is in use neither count as good
// nor end the all-perfect run, whatever they score; the same daubs outside a skill do both.
TEST_F(CardAndScoring, SpeedRoundDaubsThroughAChoosingSkillNeitherCountNorClear) {
  const std::string speed = R"({"type":3,"ball_time":3})";
  struct Step {
    const char* what;
    int number;
    int goodCount;
    bool allPerfect;
    int numberScore;
  };
  // Custom select: balls 1, 2, 3 come at 0 s, 3 s and 6 s; 30 frames = 1 s is Fast in a speed round.
  ASSERT_TRUE(Start(QueueStartingWith({1, 2, 3}), {2, 2}, speed).ok());
  ToPlaying();
  UntilCalled(1, 5);
  ASSERT_TRUE(TapNumber(1));  // Perfect outside a skill: counts
  EXPECT_EQ(manager.GameData().good_count, 1);
  UntilCalled(2, 60);  // 2 s old: Normal for a speed round (from 1.8 s)
  ASSERT_TRUE(manager.UseSkillSlot(0));
  ASSERT_TRUE(manager.Skills().IsChoosingNumbers());
  const Step custom[] = {
      {"a called number, Normal-timed, through the skill", 2, 1, true, 100 + 30},
      {"a number not called, through the skill", 65, 1, true, 130 + 50},
  };
  for (const auto& st : custom) {
    ASSERT_TRUE(TapNumber(st.number)) << st.what;
    EXPECT_EQ(manager.GameData().good_count, st.goodCount) << st.what;
    EXPECT_EQ(manager.GameData().is_all_perfect, st.allPerfect) << st.what;
    EXPECT_EQ(manager.Score().NumberScore(), st.numberScore) << st.what;
  }
  ASSERT_TRUE(TapNumber(64));  // the third pick ends the skill
  ASSERT_FALSE(manager.Skills().IsChoosingNumbers());
  EXPECT_EQ(manager.GameData().good_count, 1);
  EXPECT_TRUE(manager.GameData().is_all_perfect);
  UntilCalled(3, 30);  // 1 s old, outside a skill: Fast counts
  ASSERT_TRUE(TapNumber(3));
  EXPECT_EQ(manager.GameData().good_count, 2);
  EXPECT_TRUE(manager.GameData().is_all_perfect);

  // Memory: numbers 3, 4, 5, 16 are offered; 4 and 16 are picked and daubed before their balls.
  ASSERT_TRUE(Start(QueueStartingWith({1}), {3, 3}, speed).ok());
  ToPlaying();
  UntilCalled(1, 5);
  ASSERT_TRUE(TapNumber(1));
  ASSERT_TRUE(manager.UseSkillSlot(0));
  ASSERT_TRUE(manager.TapMemoryNumber(4));
  ASSERT_TRUE(manager.TapMemoryNumber(16));
  ASSERT_TRUE(manager.Skills().IsChoosingNumbers());
  ASSERT_TRUE(TapNumber(4));  // 50, a skill daub
  EXPECT_EQ(manager.GameData().good_count, 1);
  EXPECT_TRUE(manager.GameData().is_all_perfect);
  ASSERT_TRUE(TapNumber(16));
  EXPECT_EQ(manager.Score().NumberScore(), 100 + 50 + 50);
  EXPECT_EQ(manager.GameData().good_count, 1);
  EXPECT_TRUE(manager.GameData().is_all_perfect);
}

TEST_F(CardAndScoring, SpeedRoundAllPerfectEndsWithANormalDaub) {
  ASSERT_TRUE(Start(QueueStartingWith({1, 2, 3}), {1, 2}, R"({"type":3,"ball_time":3})").ok());
  ToPlaying();
  UntilCalled(1, 20);  // Perfect
  ASSERT_TRUE(TapNumber(1));
  UntilCalled(2, 36);  // Fast
  ASSERT_TRUE(TapNumber(2));
  EXPECT_TRUE(manager.GameData().is_all_perfect);
  EXPECT_EQ(manager.GameData().good_count, 2);
  UntilCalled(3, 60);  // Normal: no longer all perfect
  ASSERT_TRUE(TapNumber(3));
  EXPECT_EQ(manager.Score().NumberScore(), 190);
  EXPECT_FALSE(manager.GameData().is_all_perfect);
}

TEST_F(CardAndScoring, TheCalledStripKeepsFourBalls) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  ToPlaying();
  Frames(6 * 90 + 1);  // balls on frames 1, 91, ..., 541
  EXPECT_EQ(manager.Spawner().CurrentBall(), 7);
  EXPECT_EQ(manager.Spawner().CacheBalls(), (std::vector<int>{3, 4, 5, 6}));
  // Pausing freezes the ages.
  float age = manager.Spawner().GetNumberAge(7);
  manager.OnClickPauseBtn();
  Frames(100);
  EXPECT_FLOAT_EQ(manager.Spawner().GetNumberAge(7), age);
  EXPECT_FLOAT_EQ(manager.Spawner().GetNumberAge(0), -1.0f);
  EXPECT_FLOAT_EQ(manager.Spawner().GetNumberAge(76), -1.0f);
}

TEST_F(CardAndScoring, AgesAreExactSumsOfTheFrameTimesAlsoWhenTheyChange) {
  ASSERT_TRUE(Start(QueueStartingWith({1, 2})).ok());
  ToPlaying();
  float expected1 = 0.0f;
  const float times[] = {kFrame, kFrame, kFrame, 0.02f, 0.05f, kFrame, 0.016f};
  for (int i = 0; i < 140; ++i) {
    float dt = times[i % 7];
    if (i < 60) dt = kFrame;  // a fixed rate first, then a changing one
    manager.tick(dt);
    expected1 += dt;  // ball 1 comes on the first frame: its age is every frame time since, summed in order
    EXPECT_EQ(manager.Spawner().GetNumberAge(1), expected1) << i;
  }
  EXPECT_GT(manager.Spawner().GetNumberAge(2), 0.0f);
}

TEST_F(CardAndScoring, TheCacheFollowsEveryScoreChange) {
  ASSERT_TRUE(Start(QueueStartingWith({1})).ok());
  ToPlaying();
  UntilCalled(1);
  int before = store.saves;
  ASSERT_TRUE(TapNumber(1));
  EXPECT_EQ(store.saves, before + 1);
  EXPECT_THAT(store.cache, HasSubstr("\"daub_score\":100"));
  EXPECT_THAT(store.cache, HasSubstr("\"grid\":null"));
  EXPECT_THAT(store.cache, HasSubstr("\"version\":\"48\""));
}

}  // namespace
}  // namespace bingo::round::testing
