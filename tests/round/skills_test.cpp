#include <gmock/gmock.h>

#include <cmath>

#include "tests/round/round_fixture.h"

namespace bingo::round::testing {
namespace {

using ::testing::ElementsAre;

class Skills : public RoundTest {
 protected:
  void UntilCalled(int number, int extraFrames = 0) {
    for (int i = 0; i < 5000 && manager.Spawner().GetNumberAge(number) < 0; ++i) manager.tick(kFrame);
    Frames(extraFrames);
  }
  const BingoSkillItem& Slot(int i) const { return manager.Skills().Slots()[static_cast<std::size_t>(i)]; }
};

TEST_F(Skills, EnergyLevelsUpSeveralLevelsAtOnce) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  EXPECT_EQ(Slot(0).CurrentLevel(), 1);  // level 1 needs 0 energy
  EXPECT_EQ(Slot(0).current_energy, 0);
  manager.Skills().AddEnergy(AddEnergyType::NumberActive, -1.0f);  // a skill daub: 6
  EXPECT_EQ(Slot(0).current_energy, 6);
  EXPECT_EQ(Slot(1).current_energy, 6);  // every slot gets it
  for (int i = 0; i < 6; ++i) manager.Skills().AddEnergy(AddEnergyType::NumberActive, 0.1f);  // 6 x 10
  EXPECT_EQ(Slot(0).current_energy, 66);
  EXPECT_EQ(Slot(0).CurrentLevel(), 3);
  EXPECT_TRUE(Slot(0).is_max_level);
  manager.Skills().AddEnergy(AddEnergyType::BallSpawn, 0);
  EXPECT_EQ(Slot(0).current_energy, 68);  // energy goes on growing at the top level
}

// A daub's energy by the age of its ball, from the server's add_score array [spawn, perfect,
// fast, normal, skill], here [2, 11, 7, 5, 13] so that every window gives its own amount. The
// windows are the normal round's (below 0, below 1.5 s, below 3 s, from 3 s), in a speed round too.
TEST_F(Skills, DaubEnergyAtEveryWindowEdge) {
  const float justBelowPerfect = std::nextafter(1.5f, 0.0f);  // 1.4999999
  const float justBelowFast = std::nextafter(3.0f, 0.0f);     // 2.9999998
  const struct {
    float age;
    int energy;
  } cases[] = {
      {-1.0f, 13},           {-0.001f, 13},  // chosen through a skill before its call
      {0.0f, 11},            {0.9f, 11},     {justBelowPerfect, 11},
      {1.5f, 7},             {1.8f, 7},      {justBelowFast, 7},
      {3.0f, 5},             {40.0f, 5},
  };
  for (const char* room : {"", R"({"type":3,"ball_time":3})"}) {
    std::string cfg = GameCfg();
    cfg.replace(cfg.find("\"add_score\":[2,10,6,3,6]"), 24, "\"add_score\":[2,11,7,5,13]");
    ASSERT_TRUE(Start(QueueStartingWith({}), {1, 2}, room, cfg).ok());
    ASSERT_EQ(manager.GameData().is_speed_mode, *room != 0);
    for (const auto& c : cases) {
      const int before = Slot(0).current_energy;
      manager.Skills().AddEnergy(AddEnergyType::NumberActive, c.age);
      EXPECT_EQ(Slot(0).current_energy - before, c.energy) << room << " age " << c.age;
      EXPECT_EQ(manager.Skills().CalcNumberActiveScore(c.age), c.energy) << room << " age " << c.age;
    }
    const int before = Slot(1).current_energy;
    manager.Skills().AddEnergy(AddEnergyType::BallSpawn, 0.0f);
    EXPECT_EQ(Slot(1).current_energy - before, 2) << room;
  }
}

TEST_F(Skills, OneGainJumpsTwoLevels) {
  std::string cfg = GameCfg();
  ASSERT_TRUE(Start(QueueStartingWith({}), {1, 2}, "",
                    cfg.replace(cfg.find("\"add_score\":[2,10,6,3,6]"), 24, "\"add_score\":[2,70,6,3,6]"))
                  .ok());
  view.sounds.clear();
  manager.Skills().AddEnergy(AddEnergyType::NumberActive, 0.0f);  // 70 at once: level 1 -> 3
  EXPECT_EQ(Slot(0).CurrentLevel(), 3);
  EXPECT_EQ(Slot(1).CurrentLevel(), 3);
  // One level-up sound per slot, for the level it stood at.
  EXPECT_EQ(view.count(view.sounds, foundation::SoundResName::Skill_levelup_2), 2);
  EXPECT_EQ(view.count(view.sounds, foundation::SoundResName::Skill_levelup_3), 0);
}

TEST_F(Skills, ScoreBuffReplacedByAStrongerOneEndsTheFirst) {
  ASSERT_TRUE(Start(QueueStartingWith({}), {1, 1, 1}).ok());
  ToPlaying();
  Frames(30);
  ASSERT_TRUE(manager.UseSkillSlot(0));  // level 1: x1.5 for 8 s
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_FLOAT_EQ(manager.Score().ScoreFactor(), 1.5f);
  EXPECT_EQ(Slot(0).current_energy, 0);  // a fresh skill at 0
  Frames(150);                           // 5 s of the 8
  for (int i = 0; i < 3; ++i) manager.Skills().AddEnergy(AddEnergyType::NumberActive, 0.0f);  // 30: level 2
  ASSERT_EQ(Slot(1).CurrentLevel(), 2);
  ASSERT_TRUE(manager.UseSkillSlot(1));  // x2 for 8 s replaces the running x1.5
  EXPECT_FLOAT_EQ(manager.Score().ScoreFactor(), 2.0f);
  auto ends = RecordsOf(OprationType::Opration_BuffEnd);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0][2], 1);
  // The buff end comes right before the use of slot 2, in the same frame.
  auto all = Records();
  auto it = std::find(all.begin(), all.end(), ends[0]);
  ASSERT_NE(it + 1, all.end());
  EXPECT_EQ((*(it + 1))[1], static_cast<int>(OprationType::Opration_UseSkill));
  EXPECT_EQ((*(it + 1))[2], 2);
  EXPECT_EQ((*(it + 1))[0], ends[0][0]);

  Frames(239);
  EXPECT_FLOAT_EQ(manager.Score().ScoreFactor(), 2.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(manager.Score().ScoreFactor(), 1.0f);
  EXPECT_EQ(RecordsOf(OprationType::Opration_BuffEnd).size(), 2u);
}

TEST_F(Skills, SpeedBuffChangesTheCadenceAndRunsBesideTheScoreBuff) {
  ASSERT_TRUE(Start(QueueStartingWith({}), {1, 4}, R"({"type":1,"ball_time":2})").ok());
  ToPlaying();
  manager.tick(kFrame);
  ASSERT_TRUE(manager.UseSkillSlot(0));
  ASSERT_TRUE(manager.UseSkillSlot(1));  // speed x2: a ball every second
  EXPECT_FLOAT_EQ(manager.Spawner().SpawnCDTime(), 1.0f);
  EXPECT_EQ(manager.Skills().EffectingSkills().size(), 2u);
  std::size_t before = RecordsOf(OprationType::Opration_SpawBall).size();
  Frames(120);
  EXPECT_EQ(RecordsOf(OprationType::Opration_SpawBall).size() - before, 4u);
  Frames(130);  // past 8 s: both ended
  EXPECT_FLOAT_EQ(manager.Spawner().SpawnCDTime(), 2.0f);
  EXPECT_FLOAT_EQ(manager.Score().ScoreFactor(), 1.0f);
}

TEST_F(Skills, PausedTimeDoesNotCountAgainstABuff) {
  ASSERT_TRUE(Start(QueueStartingWith({}), {1, 1}).ok());
  ToPlaying();
  ASSERT_TRUE(manager.UseSkillSlot(0));
  Frames(120);
  manager.OnClickPauseBtn();
  Frames(600);
  manager.ResumeGame();
  const auto& effects = manager.Skills().EffectingSkills();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NEAR(effects[0]->DurationTimer(), 4.0f, 0.05f);
}

TEST_F(Skills, AddTimeRaisesTheClockAndLaterFramesAreSmaller) {
  ASSERT_TRUE(Start(QueueStartingWith({}), {5, 5}).ok());
  ToPlaying();
  Frames(90);
  int frameBefore = manager.Timeline().CurrentFrame();
  ASSERT_TRUE(manager.UseSkillSlot(0));
  EXPECT_NEAR(manager.GameTimer(), 87.0f + 10.0f, 0.05f);
  auto uses = RecordsOf(OprationType::Opration_UseSkill);
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0][0], frameBefore - 300);  // the clock went up before the use was recorded
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
}

TEST_F(Skills, CustomSelectEndsOnItsCount) {
  ASSERT_TRUE(Start(QueueStartingWith({}), {2, 2}).ok());
  ToPlaying();
  manager.tick(kFrame);
  ASSERT_TRUE(manager.UseSkillSlot(0));  // daub 3 cells freely within 10 s
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::SkillPause);
  EXPECT_TRUE(view.customOpen);
  EXPECT_EQ(view.customMax, 3);
  const float clockAtUse = manager.GameTimer();
  ASSERT_TRUE(TapNumber(65));  // not called: 50 points, skill-selected
  EXPECT_EQ(manager.Score().NumberScore(), 50);
  EXPECT_EQ(view.customSelected, 1);
  ASSERT_TRUE(TapNumber(1));  // called a frame ago: Perfect, 100
  EXPECT_EQ(manager.Score().NumberScore(), 150);
  Frames(30);  // the clock stands still while choosing
  EXPECT_FLOAT_EQ(manager.GameTimer(), clockAtUse);
  ASSERT_TRUE(TapNumber(64));
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_FALSE(view.customOpen);
  EXPECT_EQ(manager.Grid().GetGridNumberStatus(manager.Grid().CellOfNumber(65)),
            static_cast<int>(BingoNumberStatus::SkillSelected));
  // All taps of the skill carry the frame at which the clock stopped.
  auto taps = RecordsOf(OprationType::Opration_ClickNumber);
  ASSERT_EQ(taps.size(), 3u);
  EXPECT_EQ(taps[0][0], taps[2][0]);
  EXPECT_EQ(manager.ActionEvents().Count(BingoActionEvent::ActiveNumber_SelectSkill), 0u);
}

TEST_F(Skills, CustomSelectTimesOutAndCountsOnlyOpenCells) {
  ASSERT_TRUE(Start(QueueStartingWith({}), {2, 2}).ok());
  ToPlaying();
  manager.tick(kFrame);
  ASSERT_TRUE(manager.UseSkillSlot(0));
  Frames(299);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::SkillPause);
  Frames(2);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_FALSE(view.customOpen);

  // Two open cells and a factor of 3: the overlay counts to 2, and two daubs end the skill.
  std::vector<int> all = Card();
  all.erase(all.begin() + 12);
  ASSERT_TRUE(Start(QueueStartingWith(all), {2, 2}).ok());
  ToPlaying();
  for (std::size_t i = 0; i + 2 < all.size(); ++i) {
    UntilCalled(all[i]);
    ASSERT_TRUE(TapNumber(all[i]));
  }
  ASSERT_TRUE(manager.UseSkillSlot(0));
  EXPECT_EQ(view.customMax, 2);
  ASSERT_TRUE(TapNumber(all[22]));
  EXPECT_EQ(view.customSelected, 1);
  ASSERT_TRUE(TapNumber(all[23]));
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
}

class MemorySkill : public Skills {
 protected:
  // Memory numbers: 3, 4, 5, 16 (card numbers of cells 2, 3, 4, 5) offered for factor 2.
  void StartMemory() {
    ASSERT_TRUE(manager
                    .InitGame(GameCfg(), Base64Of(QueueStartingWith({70})), Base64Of(Card()),
                              Base64Of({3, 3}), Base64Of({3, 4, 5, 16, 17, 18}), "")
                    .ok());
    ToPlaying();
    manager.tick(kFrame);
    ASSERT_TRUE(manager.UseSkillSlot(0));
    ASSERT_EQ(manager.MemorySelect().state, 1);
  }
};

TEST_F(MemorySkill, PicksUnpicksThenDaubsThePickedNumbers) {
  StartMemory();
  EXPECT_EQ(manager.MemorySelect().total_number_amount, 4);
  EXPECT_FALSE(manager.TapMemoryNumber(17));  // offered to the skill but beyond the four buttons
  ASSERT_TRUE(manager.TapMemoryNumber(3));
  ASSERT_TRUE(manager.TapMemoryNumber(3));  // unpicked
  ASSERT_TRUE(manager.TapMemoryNumber(4));
  ASSERT_TRUE(manager.TapMemoryNumber(16));  // second pick: the daubing step starts at once
  EXPECT_EQ(manager.MemorySelect().state, 2);
  EXPECT_FALSE(manager.TapMemoryNumber(4));  // a full pick cannot be undone

  ASSERT_TRUE(TapNumber(5));  // not picked: -20, the skill goes on
  EXPECT_EQ(manager.Score().DecScore(), -20);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::SkillPause);
  ASSERT_TRUE(TapNumber(4));  // picked, never called: 50
  ASSERT_TRUE(TapNumber(16));
  EXPECT_EQ(manager.Score().NumberScore(), 100);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_EQ(manager.MemorySelect().state, 3);

  std::vector<TimelineRecord> memory;
  for (const auto& r : Records()) {
    if (r[1] == 4 || r[1] == 9 || r[1] == 7) memory.push_back(r);
  }
  int f = memory.front()[0];
  EXPECT_THAT(memory, ElementsAre(TimelineRecord{f, 4, 3}, TimelineRecord{f, 9, 3}, TimelineRecord{f, 4, 4},
                                  TimelineRecord{f, 4, 16}, TimelineRecord{f, 7, 5}, TimelineRecord{f, 7, 4},
                                  TimelineRecord{f, 7, 16}));
  // The memory-daubed numbers are never called later in the round.
  while (manager.MainStatus() == BingoGameStatus::Playing) manager.tick(kFrame);
  for (const auto& r : RecordsOf(OprationType::Opration_SpawBall)) {
    EXPECT_NE(r[2], 4);
    EXPECT_NE(r[2], 16);
  }
  EXPECT_EQ(manager.ActionEvents().Count(BingoActionEvent::ActiveNumber_MemoryUI), 0u);
}

TEST_F(MemorySkill, NothingPickedInTimeEndsTheSkill) {
  StartMemory();
  Frames(299);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::SkillPause);
  Frames(2);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_EQ(manager.MemorySelect().state, 3);
}

TEST_F(MemorySkill, OnePickThenTheTimeRunsOutStartsTheDaubingStep) {
  StartMemory();
  ASSERT_TRUE(manager.TapMemoryNumber(5));
  Frames(301);
  EXPECT_EQ(manager.MemorySelect().state, 2);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::SkillPause);
  Frames(301);  // the daubing step's own time runs out
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
}

TEST_F(MemorySkill, ARoundThatEndsDuringTheSkillLeavesNothingSubscribed) {
  StartMemory();
  manager.GameEndNow();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::End);
  EXPECT_EQ(manager.ActionEvents().Count(BingoActionEvent::ActiveNumber_MemoryUI), 0u);
  EXPECT_EQ(manager.ActionEvents().Count(BingoActionEvent::ActiveNumber_MemorySkill), 0u);
  EXPECT_EQ(manager.Skills().CurrentUsingSkill(), nullptr);
  manager.tick(kFrame);
  EXPECT_TRUE(manager.ResultsDelivered());
  EXPECT_EQ(manager.GameData().AchieveCloseType(), GameEndType::PlayerExit);
}

}  // namespace
}  // namespace bingo::round::testing
