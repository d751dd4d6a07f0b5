#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <tuple>

#include "replay/game_cfg_reader.h"
#include "tests/round/round_fixture.h"

namespace bingo::replay {
namespace {

// Every field of the record, levels' working fields included.
void ExpectSameCfg(const round::BingoServerGameCfg& a, const round::BingoServerGameCfg& b,
                   const std::string& text) {
  EXPECT_EQ(a.all_configs, b.all_configs) << text;
  const round::BingoChooseCfg& x = a.choose_config;
  const round::BingoChooseCfg& y = b.choose_config;
  EXPECT_EQ(x.id, y.id) << text;
  EXPECT_EQ(x.add_score, y.add_score) << text;
  EXPECT_EQ(x.bingo_score, y.bingo_score) << text;
  ASSERT_EQ(x.skill_config.size(), y.skill_config.size()) << text;
  for (std::size_t s = 0; s < x.skill_config.size(); ++s) {
    EXPECT_EQ(x.skill_config[s].type, y.skill_config[s].type) << text;
    ASSERT_EQ(x.skill_config[s].config.size(), y.skill_config[s].config.size()) << text;
    for (std::size_t l = 0; l < x.skill_config[s].config.size(); ++l) {
      const round::BingoSkillCfgItem& p = x.skill_config[s].config[l];
      const round::BingoSkillCfgItem& q = y.skill_config[s].config[l];
      EXPECT_EQ(std::tie(p.id, p.type, p.level, p.energy, p.description, p.upgrade),
                std::tie(q.id, q.type, q.level, q.energy, q.description, q.upgrade))
          << text;
      // Bit for bit: a float field's sign and rounding are part of the round's arithmetic.
      for (auto [f, g] : {std::pair{p.factor, q.factor},
                          {p.duration, q.duration},
                          {p.use_time, q.use_time},
                          {p.effect, q.effect},
                          {p.time, q.time},
                          {p.pause, q.pause}}) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(g)) << text;
      }
    }
  }
}

// What it reads is the record the usual mapping gives; what the usual mapping refuses, or could
// read differently, it leaves to it (null).
TEST(GameCfgReader, ReadsTheRecordTheUsualMappingGivesOrLeavesIt) {
  const std::string level = R"({"upgrade":30,"effect":1.5,"time":8,"pause":0.25})";
  const struct {
    std::string text;
    bool read;
  } cases[] = {
      {round::testing::GameCfg(), true},
      {R"({"choose_config":{"id":7,"add_score":[1,2,3,4,5],"bingo_score":900,"skill_config":[{"type":2,"config":[)" +
           level + "," + level + R"(]}]},"all_configs":[3,4]})",
       true},
      // Kinds the fields take: integers for floats, floats (toward zero) and truth values for ints.
      {R"({"choose_config":{"id":2.9,"bingo_score":true,"add_score":[-3.7,1e2],"skill_config":[{"type":1,)"
       R"("config":[{"upgrade":1,"effect":3,"time":1e-3,"pause":16777217,"description":"tab\t"}]}]}})",
       true},
      // Members twice: the last counts, even after one of the wrong kind.
      {R"({"choose_config":{"id":"x","id":4,"skill_config":[],"skill_config":[{"type":5}]}})", true},
      // Unknown members, at any depth, are not read.
      {R"({"x":[[[{"y":null}]]],"choose_config":{"z":{"w":"\n"}}})", true},
      {"{}", true},
      // Refused by the mapping: the usual path says why.
      {R"({"choose_config":{"id":2147483648}})", false},
      {R"({"choose_config":{"id":18446744073709551615}})", false},
      {R"({"choose_config":{"skill_config":[{"config":[{"effect":1e39}]}]}})", false},
      {R"({"choose_config":{"add_score":[1,"2"]}})", false},
      {R"({"choose_config":{"skill_config":[3]}})", false},
      {R"({"choose_config":[]})", false},
      {"[]", false},
      {"null", false},
      // Could read differently: left to the usual path.
      {R"({"choose_config":{"skill_config":[{"config":[{"effect":-0}]}]}})", false},
      {R"({"choose_config":{"skill_config":[{"config":[{"description":"\u00e9"}]}]}})", false},
      {"", false},
      {"{", false},
      {"\xEF\xBB\xBF{}", false},
  };
  GameCfgReader reader;
  for (const auto& c : cases) {
    round::SharedGameCfg fast = reader.Read(c.text);
    std::string error;
    round::SharedGameCfg usual = round::BingoDataManger::ParseGameCfg(c.text, error);
    EXPECT_EQ(fast != nullptr, c.read) << c.text << " " << error;
    if (fast) {
      ASSERT_TRUE(usual) << c.text << ": " << error;
      ExpectSameCfg(*fast, *usual, c.text);
    }
  }
}

}  // namespace
}  // namespace bingo::replay
