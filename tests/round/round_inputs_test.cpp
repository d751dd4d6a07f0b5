/*
 * Checks how a round reads its inputs: the number helpers and line tables, the level look-ups in
 * server and local skill tables, the decoding of the InitGame arguments, the answers of the script
 * layer, and the refusal of inputs that cannot run. The first tests need no round; the fixture
 * tests share one manager within a test, so state carries over from step to step. Dealt skills,
 * the memory cursor and the group flags all depend on the calls made before, and reordering those
 * calls changes the expected values.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "tests/round/round_fixture.h"
#include "tests/support/temp_dir.h"

namespace bingo::round::testing {
namespace {

TEST(BingoConstTest, LinesAndClockText) {
  // Every cell's line count: corners 4, centre 5, other diagonal cells 3, the rest 2.
  for (int cell = 0; cell < 25; ++cell) {
    int lines = 0;
    std::vector<int> through;
    for (int l = 0; l < 13; ++l) {
      lines += BingoConst::HasItem(l, cell);
      if (BingoConst::HasItem(l, cell)) through.push_back(l);
    }
    // The per-cell table lists the same lines, in line order.
    through.resize(6, -1);
    // Six places are compared, so unused ones must hold -1 in the table too: the centre, with five
    // lines, still ends in one -1.
    EXPECT_TRUE(std::equal(through.begin(), through.end(), BingoConst::LinesThrough[cell].begin())) << cell;
    // Check on the counts: 4 * 4 + 5 + 4 * 3 + 16 * 2 = 65, which is five cells for each of the 13
    // lines on average.
    int expected = (cell == 0 || cell == 4 || cell == 20 || cell == 24)   ? 4
                   : cell == 12                                           ? 5
                   : (cell == 6 || cell == 8 || cell == 16 || cell == 18) ? 3
                                                                          : 2;
    EXPECT_EQ(lines, expected) << cell;
  }
  EXPECT_FALSE(BingoConst::HasItem(13, 0));
  EXPECT_FALSE(BingoConst::HasItem(-1, 0));
  struct Case {
    float s;
    const char* text;
  } cases[] = {{90, "1:30"}, {5, "0:05"}, {600, "10:00"}, {59.99f, "0:59"}, {0, "0:00"}};
  // Seconds are cut, not rounded: 59.99 shows 0:59, not 1:00.
  for (const auto& c : cases) EXPECT_EQ(BingoConst::TimeFormat_MS(c.s), c.text);
  // Float to whole numbers: floor, nearest-even and ceiling, saturating at the int range.
  struct Conv {
    // The two halves tell nearest-even from half-up: 2.5 goes down to 2 while 3.5 goes up to 4.
    // NaN has no place in the range and is expected as INT32_MIN from all three functions.
    float v;
    int floor, nearest, ceil;
  } conv[] = {{2.5f, 2, 2, 3},
              {3.5f, 3, 4, 4},
              {-2.5f, -3, -2, -2},
              {-0.0f, 0, 0, 0},
              {3e38f, INT32_MAX, INT32_MAX, INT32_MAX},
              {-3e38f, INT32_MIN, INT32_MIN, INT32_MIN},
              {std::numeric_limits<float>::quiet_NaN(), INT32_MIN, INT32_MIN, INT32_MIN}};
  for (const auto& c : conv) {
    EXPECT_EQ(BingoConst::FloorToInt(c.v), c.floor) << c.v;
    EXPECT_EQ(BingoConst::RoundToInt(c.v), c.nearest) << c.v;
    EXPECT_EQ(BingoConst::CeilToInt(c.v), c.ceil) << c.v;
  }
  // Fifteen numbers share a column, so 15 is still column 0 and 16 opens column 1.
  EXPECT_EQ(BingoConst::LetterColumn(1), 0);
  EXPECT_EQ(BingoConst::LetterColumn(15), 0);
  EXPECT_EQ(BingoConst::LetterColumn(16), 1);
  EXPECT_EQ(BingoConst::LetterColumn(75), 4);
}

TEST(ServerSkillCfgTest, LevelLookups) {
  // Sets only type and upgrade. The level numbers, energy and item type checked below are filled
  // in by SyncData, so look-ups on a table that skipped it would not show the same values.
  auto make = [](std::vector<int> upgrades) {
    ServerSkillCfg s;
    s.type = 1;
    for (int u : upgrades) {
      BingoSkillCfgItem item;
      item.upgrade = u;
      s.config.push_back(item);
    }
    BingoServerGameCfg cfg;
    cfg.choose_config.skill_config.push_back(s);
    cfg.SyncData();
    return cfg.choose_config.skill_config[0];
  };
  // Turns a null result into 0. Real levels count from 1, so 0 in the expectations means that no
  // such level exists.
  auto level = [](const BingoSkillCfgItem* item) { return item ? item->level : 0; };
  ServerSkillCfg three = make({0, 30, 60});
  struct Case {
    // Reaching an upgrade value exactly is enough: 29 is still level 1, 30 is level 2. From 60 on
    // there is no next level.
    int energy, current, next;
  } cases[] = {{0, 1, 2}, {29, 1, 2}, {30, 2, 3}, {45, 2, 3}, {60, 3, 0}, {75, 3, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(level(three.GetSkillCurrentLevel(c.energy)), c.current) << c.energy;
    EXPECT_EQ(level(three.GetSkillNextLevel(c.energy)), c.next) << c.energy;
  }
  ServerSkillCfg two = make({10, 30});
  // Energy 5 is below the first upgrade of 10, so no level is current and level 1 is the next one.
  EXPECT_EQ(level(two.GetSkillCurrentLevel(5)), 0);
  EXPECT_EQ(level(two.GetSkillNextLevel(5)), 1);
  // Ties go to the later level; negative upgrades never count as reached.
  ServerSkillCfg tied = make({-5, 20, 20, 40, 40});
  // At energy 0 the -5 level is passed over, though -5 is below 0. At 25, levels 2 and 3 tie at 20
  // and the later is current; levels 4 and 5 tie at 40, so 5 is next.
  EXPECT_EQ(level(tied.GetSkillCurrentLevel(0)), 0);
  EXPECT_EQ(level(tied.GetSkillCurrentLevel(25)), 3);
  EXPECT_EQ(level(tied.GetSkillNextLevel(25)), 5);
  EXPECT_EQ(three.config[1].energy, 30);
  EXPECT_EQ(three.config[1].type, 1);
}

TEST(BingoConfigManagerTest, LocalSkillTable) {
  BingoConfigManager config;
  ASSERT_TRUE(config.LoadData(BINGO_CONTENT_DIR, nullptr));
  ASSERT_NE(config.Skills(), nullptr);
  EXPECT_EQ(config.Skills()->size(), 15u);
  auto level = [](const BingoSkillCfgItem* item) { return item ? item->level : 0; };
  EXPECT_EQ(level(config.GetSkillCfg_CurrentLevel(2, 45)), 2);
  EXPECT_EQ(level(config.GetSkillCfg_NextLevel(2, 45)), 3);
  EXPECT_EQ(level(config.GetSkillCfg_NextLevel(2, 60)), 0);
  EXPECT_EQ(level(config.GetSkillCfg_CurrentLevel(9, 60)), 0);

  bingo::testing::TempDir dir;
  struct Log : RoundLog {
    void Debug(std::string_view) override {}
    void Always(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
  } log;
  // A failed load also drops the table that the earlier load had filled, so no stale levels
  // remain.
  EXPECT_FALSE(config.LoadData(dir.path(), &log));  // missing
  EXPECT_EQ(config.Skills(), nullptr);
  std::filesystem::create_directory(dir / "Json");
  // Valid JSON whose type is text where a number belongs, so the failure comes from the model, not
  // the syntax. The temporary stream closes at the end of the statement, which puts the text on
  // disk before LoadData reads it.
  std::ofstream(dir / "Json" / "SkillCfg.json") << "{\"skills\":[{\"type\":\"x\"}]}";
  EXPECT_FALSE(config.LoadData(dir.path(), &log));  // does not parse
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], ">>>>>【Game】SkillCfg 资源读取失败！");
  // rfind from position 0 tests for a prefix; the rest of the line is left open.
  EXPECT_EQ(log.lines[1].rfind(">>>>>【Game】json转model失败: ", 0), 0u);
}

class RoundInputs : public RoundTest {};

TEST_F(RoundInputs, DecodingAndServerParams) {
  EXPECT_EQ(BingoDataManger::ParamStringToIntArr(Base64Of({1, 2, 3})), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(BingoDataManger::ParamStringToIntArr("AQID"), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(BingoDataManger::ParamStringToIntArr("not base64!"));

  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  BingoDataManger& d = manager.GameData();
  EXPECT_EQ(d.GetServerParamsInt(ServerCfgType::Energy_Spawn), 2);
  EXPECT_EQ(d.GetServerParamsInt(ServerCfgType::Energy_Number_Skill), 6);
  EXPECT_EQ(d.GetServerParamsInt(ServerCfgType::Bingo_Score), 1000);
  EXPECT_EQ(d.GetServerParamsInt(static_cast<ServerCfgType>(9)), 0);
  EXPECT_FLOAT_EQ(d.GetServerParamsFloat(ServerCfgType::GameTime), 90.0f);
  EXPECT_FLOAT_EQ(d.GetServerParamsFloat(ServerCfgType::SpawnCDTime), 3.0f);
  EXPECT_FALSE(d.is_speed_mode);
}

TEST_F(RoundInputs, RoomInformation) {
  struct Case {
    // Type 3 makes the round a speed round. Each time falls back by itself when it is not above 0:
    // a ball_time of -2 becomes 3 s while the game_time of 45 beside it stays. Text that does not
    // parse gives the defaults and does not stop the set-up.
    const char* room;
    bool speed;
    float ballTime, gameTime;
  } cases[] = {
      {R"({"type":3,"ball_time":1.5,"game_time":60})", true, 1.5f, 60.0f},
      {R"({"type":1,"ball_time":0,"game_time":0})", false, 3.0f, 90.0f},
      {R"({"type":3,"ball_time":-2,"game_time":45})", true, 3.0f, 45.0f},
      {R"(not json)", false, 3.0f, 90.0f},
      {"", false, 3.0f, 90.0f},
  };
  for (const auto& c : cases) {
    // All rows run on one manager, so a plain row after a speed row also proves that the flags are
    // reset.
    ASSERT_TRUE(Start(QueueStartingWith({}), {1, 2}, c.room).ok()) << c.room;
    EXPECT_EQ(manager.GameData().is_speed_mode, c.speed) << c.room;
    EXPECT_EQ(manager.GameData().is_all_perfect, c.speed) << c.room;
    EXPECT_FLOAT_EQ(manager.GameData().BallTime(), c.ballTime) << c.room;
    EXPECT_FLOAT_EQ(manager.GameData().RoundLength(), c.gameTime) << c.room;
  }
}

TEST_F(RoundInputs, SkillDealSkipsTheSpeedSkillInSpeedRounds) {
  ASSERT_TRUE(Start(QueueStartingWith({}), {1, 4, 2}, R"({"type":3,"ball_time":1.5})").ok());
  // InitGame dealt two already (1, 2); the list goes on cycling without 4.
  std::vector<int> dealt;
  // Each call takes the next skill and moves the cursor on, so the slots are checked through
  // Slots() instead.
  for (int i = 0; i < 4; ++i) dealt.push_back(manager.GameData().GetSkillType());
  EXPECT_EQ(dealt, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(manager.Skills().Slots()[0].current_skill_type, 1);
  EXPECT_EQ(manager.Skills().Slots()[1].current_skill_type, 2);

  ASSERT_TRUE(Start(QueueStartingWith({}), {1, 4, 2}).ok());
  dealt.clear();
  for (int i = 0; i < 4; ++i) dealt.push_back(manager.GameData().GetSkillType());
  // Set-up dealt 1 and 4 to the two slots, so the deal goes on at 2 and then wraps to 1, 4, 2.
  EXPECT_EQ(dealt, (std::vector<int>{2, 1, 4, 2}));
}

TEST_F(RoundInputs, MemoryNumberCursor) {
  ASSERT_TRUE(manager
                  .InitGame(GameCfg(), Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}),
                            Base64Of({CardNumber(0), CardNumber(1), CardNumber(2)}), "")
                  .ok());
  ToPlaying();
  // Daub the second memory number first (it was called: the first ball is 1, then 2, 3 ...).
  Frames(95);
  // Ball 2 comes 3 s after ball 1, about 90 frames; the 95 frames above leave a few to spare.
  ASSERT_TRUE(TapNumber(CardNumber(1)));
  std::vector<int> got;
  manager.GameData().GetMemorySkillNumbers(got, 6);
  // Six numbers are asked for, but the list is walked to its end once: 1 is taken, 2 is skipped as
  // daubed, 3 is taken, and the cursor stops at 3.
  EXPECT_EQ(got, (std::vector<int>{CardNumber(0), CardNumber(2)}));
  EXPECT_EQ(manager.GameData().MemorySkillCacheIndex(), 3);
  manager.GameData().GetMemorySkillNumbers(got, 1);
  // With the cursor at the end, the next call starts again from the front and stops after one
  // number. The output list is replaced, not added to.
  EXPECT_EQ(got, (std::vector<int>{CardNumber(0)}));
  EXPECT_EQ(manager.GameData().MemorySkillCacheIndex(), 1);
}

TEST_F(RoundInputs, GroupFlagsAreAskedOnceAndNoAnswerMeansNo) {
  scripts.answers["LuaABManager.IsBCGroup:bot_1014"] = {true};
  scripts.answers["LuaABManager.IsBCGroup:auto_bingo"] = {
      std::string("true")};  // text is not the truth value
  BingoDataManger& d = manager.GameData();
  EXPECT_TRUE(d.IsBotBGroup());
  EXPECT_TRUE(d.IsBotBGroup());
  EXPECT_FALSE(d.IsAutoBingoBCGroup());
  EXPECT_FALSE(d.IsLeakBGroup());
  EXPECT_FALSE(d.IsLeakBGroup());
  // Five questions reach the script layer as three calls: the bot and leak flags keep their first
  // answer, even when that answer was missing.
  EXPECT_EQ(scripts.count("LuaABManager", "IsBCGroup"), 3u);

  // Unlike the flags, this count is asked anew on each call, so a changed answer shows at once.
  // Text is read as a number, and text that is not one gives 0.
  EXPECT_EQ(d.GetGameEndCount(), 0);
  scripts.answers["Game.PlayerGameEndCount"] = {std::string("17")};
  EXPECT_EQ(d.GetGameEndCount(), 17);
  scripts.answers["Game.PlayerGameEndCount"] = {std::string("many")};
  EXPECT_EQ(d.GetGameEndCount(), 0);
}

TEST_F(RoundInputs, InputsThatCannotRunAreRefusedBeforeAnythingChanges) {
  ASSERT_TRUE(Start(QueueStartingWith({})).ok());
  ToPlaying();
  Frames(30);
  const BingoGameStatus before = manager.MainStatus();
  const float clockBefore = manager.GameTimer();
  const std::size_t recordsBefore = Records().size();

  std::vector<int> queueWith76 = QueueStartingWith({});
  queueWith76[10] = 76;
  // Zero is refused on a card but allowed in the ball order, where it ends the round as BallOver.
  std::vector<int> cardWith0 = Card();
  cardWith0[3] = 0;
  std::string cfg = GameCfg();
  std::string fewAddScore = cfg;
  // Each 12 here and below is the length of the text searched for. find gives the first match,
  // which for levels is in skill 1; if the format of GameCfg changes, replace throws on the
  // missing position and the test fails.
  fewAddScore.replace(fewAddScore.find("[2,10,6,3,6]"), 12, "[2,10,6,3]");
  std::string badSpawnFactor = cfg;
  std::string hugeUpgrade = cfg;
  // 1e54 does not fit an int, so the configuration itself is refused. The 2000000 in largeUpgrade
  // does fit and has to be caught by the level range check; 1e300 and 500 form the same pair for
  // effect.
  hugeUpgrade.replace(hugeUpgrade.find("\"upgrade\":30"), 12, "\"upgrade\":1e54");
  std::string hugeEffect = cfg;
  hugeEffect.replace(hugeEffect.find("\"effect\":1.5"), 12, "\"effect\":1e300");
  std::string hugeAddScore = cfg;
  hugeAddScore.replace(hugeAddScore.find("[2,10,6,3,6]"), 12, "[2,10,6,3,60000]");
  std::string strongFactor = cfg;
  strongFactor.replace(strongFactor.find("\"effect\":1.5"), 12, "\"effect\":500");
  std::string largeUpgrade = cfg;
  largeUpgrade.replace(largeUpgrade.find("\"upgrade\":30"), 12, "\"upgrade\":2000000");
  std::string unreachable = cfg;
  // Negative upgrades do not count as reached, so with all three levels of skill 1 at -1 no energy
  // gives it a level.
  for (const char* u : {"\"upgrade\":0,", "\"upgrade\":30,", "\"upgrade\":60,"})
    unreachable.replace(unreachable.find(u), std::string(u).size(), "\"upgrade\":-1,");
  // The search text starts at the type, because "pause":10 alone would not tell skill 2 from skill
  // 3. One bad level is enough for a refusal.
  const std::string selectLevel1 =
      "\"type\":2,\"config\":[{\"upgrade\":0,\"effect\":3,\"time\":0,\"pause\":10";
  std::string noChoosingTime = cfg;
  noChoosingTime.replace(noChoosingTime.find(selectLevel1), selectLevel1.size(),
                         "\"type\":2,\"config\":[{\"upgrade\":0,\"effect\":3,\"time\":0,\"pause\":0");
  const std::string buffLevel1 = "\"type\":1,\"config\":[{\"upgrade\":0,\"effect\":1.5,\"time\":8";
  std::string noBuffTime = cfg;
  noBuffTime.replace(noBuffTime.find(buffLevel1), buffLevel1.size(),
                     "\"type\":1,\"config\":[{\"upgrade\":0,\"effect\":1.5,\"time\":-1");
  // The centre's number may repeat another one: it is never shown or scored.
  std::vector<int> cardWithTwin = Card();
  cardWithTwin[24] = cardWithTwin[0];
  std::vector<int> centreTwin = Card();
  centreTwin[12] = centreTwin[0];
  const std::string speedLevel1 = "\"type\":4,\"config\":[{\"upgrade\":0,\"effect\":2";
  badSpawnFactor.replace(badSpawnFactor.find(speedLevel1), speedLevel1.size(),
                         "\"type\":4,\"config\":[{\"upgrade\":0,\"effect\":0");
  struct Case {
    // fault is a part of the expected error text; an empty one marks a row that must be accepted.
    // The skill list matters to the faults in level tables: the row must deal the skill whose
    // table was changed. In the row with {4, 4}, a speed round leaves type 4 out, so nothing
    // remains to deal.
    std::string cfg, queue, card, skills, memory, room, fault;
  } cases[] = {
      {"{not json", Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "", "gameCfg"},
      {cfg, "!!", Base64Of(Card()), Base64Of({1}), "", "", "queue is not Base64"},
      {cfg, Base64Of({1, 2, 3}), Base64Of(Card()), Base64Of({1}), "", "", "queue has 3"},
      {cfg, Base64Of(queueWith76), Base64Of(Card()), Base64Of({1}), "", "", "outside 0..75"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of(cardWith0), Base64Of({1}), "", "", "outside 1..75"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of({1, 2}), Base64Of({1}), "", "", "chessboard has 2"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1, 9}), "", "", "skill id 9"},
      {GameCfg(1000, ",{\"type\":6,\"config\":[]}"), Base64Of(QueueStartingWith({})), Base64Of(Card()),
       Base64Of({1}), "", "", ""},
      {fewAddScore, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "",
       "add_score has 4"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of(Card()), "", "", "", "skill list is empty"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({4, 4}), "", R"({"type":3})",
       "all type 4"},
      {badSpawnFactor, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({4}), "", "",
       "spawn factor"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "%%", "",
       "memory_skill is not Base64"},
      {hugeUpgrade, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "", "gameCfg"},
      {hugeEffect, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "", "gameCfg"},
      {hugeAddScore, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "",
       "add_score[4] is out of range"},
      {strongFactor, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "",
       "skill 1 has a level out of range"},
      {largeUpgrade, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "",
       "skill 1 has a level out of range"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "",
       R"({"type":1,"game_time":3601})", "beyond an hour"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "",
       R"({"type":3,"ball_time":3600.5})", "beyond an hour"},
      {unreachable, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "",
       "no level that energy can reach"},
      {noChoosingTime, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({2}), "", "",
       "without time to choose numbers"},
      {noBuffTime, Base64Of(QueueStartingWith({})), Base64Of(Card()), Base64Of({1}), "", "",
       "skill 1 has a level whose buff time is not above 0"},
      {cfg, Base64Of(QueueStartingWith({})), Base64Of(cardWithTwin), Base64Of({1}), "", "",
       "chessboard number 1 is on cells 0 and 24"},
  };
  for (const auto& c : cases) {
    if (c.fault.empty()) continue;  // a level table for an unknown type is harmless when never dealt
    RoundSetupResult r = manager.InitGame(c.cfg, c.queue, c.card, c.skills, c.memory, c.room);
    EXPECT_FALSE(r.ok()) << c.fault;
    EXPECT_THAT(r.error, ::testing::HasSubstr(c.fault));
    // No tick runs between the attempts, so the running round must show the same status, clock and
    // records after each refusal.
    EXPECT_EQ(manager.MainStatus(), before);
    EXPECT_FLOAT_EQ(manager.GameTimer(), clockBefore);
    EXPECT_EQ(Records().size(), recordsBefore);
  }
  EXPECT_TRUE(
      manager.InitGame(cfg, Base64Of(QueueStartingWith({})), Base64Of(centreTwin), Base64Of({1}), "", "")
          .ok());
  // Index 7 is the row with the extra type 6 and the empty fault. It runs after the loop because
  // an accepted set-up replaces the round whose state the loop compares. Inserting a row before it
  // shifts the index.
  const auto& unknownType = cases[7];
  EXPECT_TRUE(
      manager.InitGame(unknownType.cfg, unknownType.queue, unknownType.card, unknownType.skills, "", "")
          .ok());
}

}  // namespace
}  // namespace bingo::round::testing
