#include <gmock/gmock.h>

#include "tests/round/round_fixture.h"

namespace bingo::round::testing {
namespace {

using ::testing::HasSubstr;

class RoundFlow : public RoundTest {};

TEST_F(RoundFlow, ANinetySecondRoundWithoutTapsEndsByTimeOverAfterTheLastBall) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  EXPECT_TRUE(view.screenShown);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Begin);
  EXPECT_EQ(store.saves, 1);  // the cache is written at set-up
  EXPECT_THAT(store.cache, HasSubstr("\"grid\":null"));

  int beginFrames = 0;
  while (manager.MainStatus() == BingoGameStatus::Begin) {
    manager.tick(kFrame);
    ++beginFrames;
  }
  EXPECT_NEAR(beginFrames, 120, 1);  // four seconds of countdown
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_FLOAT_EQ(manager.GameTimer(), 90.0f);
  EXPECT_EQ(manager.FinalTimer(), clock.now + 600);

  manager.tick(kFrame);  // the first ball comes on the first playing frame
  EXPECT_EQ(manager.Spawner().CurrentBall(), 1);
  // (90 - (90 - 1/30)) * 30 is 0.99998 in single precision: frame 0.
  EXPECT_EQ(Records().front(), (TimelineRecord{0, 5, 1}));

  int frames = 1;
  while (manager.MainStatus() == BingoGameStatus::Playing && frames < 5000) {
    manager.tick(kFrame);
    ++frames;
  }
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::End);
  EXPECT_EQ(manager.GameData().AchieveCloseType(), GameEndType::TimeOver);
  EXPECT_FLOAT_EQ(manager.GameTimer(), 0.0f);
  auto balls = RecordsOf(OprationType::Opration_SpawBall);
  EXPECT_EQ(balls.size(), 30u);  // a ball every 3 s for 90 s
  EXPECT_EQ(Records().back()[1], static_cast<int>(OprationType::Opration_GameEnd));
  // The round goes on at 0 until the last ball's countdown has run out: 2700 frames and a little.
  EXPECT_GE(frames, 2700);
  EXPECT_LE(frames, 2703);
  EXPECT_EQ(view.count(view.sounds, foundation::SoundResName::Timer_end), 1);
  // About one tick a second in the last ten seconds.
  EXPECT_GE(view.count(view.sounds, foundation::SoundResName::Timer_), 9 + 3);

  UntilDelivered();
  EXPECT_TRUE(manager.ResultsDelivered());
  EXPECT_FALSE(view.screenShown);
  const auto* panel = scripts.last("ScorePanel", "OpenUI");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(std::get<std::string>(panel->args[0]), manager.ResultJson());
  EXPECT_THAT(manager.ResultJson(), HasSubstr("\"room_close_type\":2"));
  // Nothing runs for the round after its hand-off.
  std::size_t calls = scripts.calls.size();
  Frames(200);
  EXPECT_EQ(scripts.calls.size(), calls);
}

TEST_F(RoundFlow, PauseDuringTheCountdownStartsPlayThenPauses) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  Frames(10);
  manager.OnClickPauseBtn();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Pause);
  EXPECT_EQ(manager.LastStatus(), BingoGameStatus::Playing);
  EXPECT_FLOAT_EQ(manager.GameTimer(), 90.0f);
  const auto* pause = scripts.last("PausePanel", "OpenUI");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(std::get<double>(pause->args[0]), 600.0);
  Frames(60);  // paused: nothing moves
  EXPECT_FLOAT_EQ(manager.GameTimer(), 90.0f);
  EXPECT_TRUE(Records().empty());
  manager.ResumeGame();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  manager.tick(kFrame);
  EXPECT_EQ(manager.Spawner().CurrentBall(), 1);
}

TEST_F(RoundFlow, PausePastTheWallClockLimitEndsThroughTheTimesUpDialog) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  ToPlaying();
  Frames(90);
  manager.OnClickHowToPlayBtn();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Pause);
  EXPECT_EQ(scripts.count("HowToPlayPanel", "OpenUIInGame"), 1u);
  clock.now += 599;
  Frames(5);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Pause);
  clock.now += 1;
  manager.tick(kFrame);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::TimesUp);
  EXPECT_EQ(view.timesUpDialogs, 1);
  EXPECT_FLOAT_EQ(manager.GameTimer(), 0.0f);
  manager.ResumeGame();  // only a paused round resumes
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::TimesUp);
  manager.ConfirmTimesUp();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::End);
  manager.tick(kFrame);
  EXPECT_TRUE(manager.ResultsDelivered());
  EXPECT_EQ(manager.GameData().AchieveCloseType(), GameEndType::TimeOver);
}

TEST_F(RoundFlow, LostConnectionPausesOnlyARunningRound) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  Frames(30);
  manager.OnLostConnection();  // in the countdown: it is finished first, as the pause button does
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Pause);
  EXPECT_EQ(manager.FinalTimer(), clock.now + 600);
  manager.OnLostConnection();  // already paused: stays paused
  EXPECT_EQ(manager.LastStatus(), BingoGameStatus::Playing);
  Frames(5);  // paused frames inside the wall-clock limit keep the round
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Pause);
  manager.ResumeGame();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_FLOAT_EQ(manager.GameTimer(), 90.0f);
  Frames(30);
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::Playing);
  EXPECT_EQ(RecordsOf(OprationType::Opration_SpawBall).size(), 1u);

  ToPlaying();
  manager.GameEndNow();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::End);
  manager.OnLostConnection();  // an ended round is not stuck in a pause
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::End);
  manager.ResumeGame();
  EXPECT_EQ(manager.MainStatus(), BingoGameStatus::End);
}

TEST_F(RoundFlow, GameEndNowNeverOverwritesHowARoundEnded) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  ToPlaying();
  Frames(45);
  manager.GameEndNow();
  EXPECT_EQ(manager.GameData().AchieveCloseType(), GameEndType::PlayerExit);
  manager.tick(kFrame);  // results on the next frame
  EXPECT_TRUE(manager.ResultsDelivered());
  // 1.5 s of play and no points: no time bonus.
  EXPECT_THAT(manager.ResultJson(), HasSubstr("\"time_score\":0"));

  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  ToPlaying();
  while (manager.MainStatus() == BingoGameStatus::Playing) manager.tick(kFrame);
  ASSERT_EQ(manager.GameData().AchieveCloseType(), GameEndType::TimeOver);
  manager.GameEndNow();
  EXPECT_EQ(manager.GameData().AchieveCloseType(), GameEndType::TimeOver);
}

TEST_F(RoundFlow, ABallOrderWithAZeroEndsAsBallOver) {
  std::vector<int> queue = QueueStartingWith({});
  queue[29] = 0;
  ASSERT_TRUE(Start(queue).ok());
  ToPlaying();
  while (manager.MainStatus() == BingoGameStatus::Playing) manager.tick(kFrame);
  EXPECT_EQ(manager.GameData().AchieveCloseType(), GameEndType::BallOver);
  EXPECT_EQ(RecordsOf(OprationType::Opration_SpawBall).size(), 29u);
  EXPECT_EQ(Records().back()[1], static_cast<int>(OprationType::Opration_GameEnd));
}

TEST_F(RoundFlow, AnIgnoredUsedNumberIsSkippedOnTheSameBeat) {
  scripts.answers["Game.IsIgnoreUsedNumber"] = {true};
  // Ball 1 first, then 1 again (already daubed: skipped), then 2.
  std::vector<int> queue = QueueStartingWith({1});
  queue.insert(queue.begin() + 1, 1);
  queue.resize(75);
  ASSERT_TRUE(Start(queue).ok());
  ToPlaying();
  manager.tick(kFrame);
  ASSERT_TRUE(TapNumber(1));
  Frames(90);
  auto balls = RecordsOf(OprationType::Opration_SpawBall);
  ASSERT_EQ(balls.size(), 2u);
  EXPECT_EQ(balls[1][2], 2);
}

TEST_F(RoundFlow, TheLogSubscribesOnceWhenARoundIsRestartedBeforeItsEnd) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  // The log and, on a screen, the two in-round guides listen for ball calls.
  const std::size_t listeners = manager.ActionEvents().Count(BingoActionEvent::GameAction_SpawBall);
  EXPECT_LE(listeners, 3u);
  ToPlaying();
  Frames(10);
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());  // a new round while the last one still runs
  EXPECT_EQ(manager.ActionEvents().Count(BingoActionEvent::GameAction_SpawBall), listeners);
  ToPlaying();
  manager.tick(kFrame);
  EXPECT_EQ(RecordsOf(OprationType::Opration_SpawBall).size(), 1u);
}

TEST_F(RoundFlow, PendingHitAnimationsDoNotOutliveTheirRound) {
  ASSERT_TRUE(Start(QueueStartingWith({1, 2, 3, 4, 5})).ok());
  ToPlaying();
  Frames(5 * 90);
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(TapNumber(n));
  manager.PressBingo();  // column B: five hit animations, four of them delayed
  EXPECT_EQ(manager.Grid().PendingHitAnimations(), 4u);
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  EXPECT_EQ(manager.Grid().PendingHitAnimations(), 0u);
  view.hits.clear();
  Frames(60);
  EXPECT_TRUE(view.hits.empty());
}

}  // namespace
}  // namespace bingo::round::testing
