/*
 * Plays a headless round by fixed rules and packs it into a ReplayCase for a replay to check. Play
 * sets up the round, then alternates Act and tick until the results are delivered; Act comes first
 * because its taps belong to the frame about to run. RecordOf then rebuilds both the operations
 * and the claimed values from the round's own result JSON, so no separate log is kept here.
 */
#include "replay/sample_player.h"

#include <nlohmann/json.hpp>

namespace bingo::replay {

using round::BingoGameStatus;
using round::BingoManager;
using round::BingoSkillType;

namespace {

void playSkillStep(BingoManager& m) {
  if (m.Skills().IsUsingSkill(BingoSkillType::Skill_CustomSelectNumber)) {
    // The status is read again before each tap, so the loop stops as soon as the round leaves the
    // pause.
    for (int c = 0; c < 25 && m.MainStatus() == BingoGameStatus::SkillPause; ++c) {
      if (m.Grid().GetGridNumberStatus(c) == 0) m.TapCell(c);
    }
    return;
  }
  if (!m.Skills().IsUsingSkill(BingoSkillType::Skill_MemorySelectNumber)) return;
  auto& ui = m.MemorySelect();
  if (ui.state == 1) {
    // Loops over a copy, since a tap may change the list it came from.
    for (int n : std::vector<int>(ui.offered)) {
      if (n > 0 && m.Grid().CellOfNumber(n) >= 0) m.TapMemoryNumber(n);
    }
  } else if (ui.state == 2) {
    for (int n : std::vector<int>(ui.list_selected_numbers)) {
      if (m.MainStatus() != BingoGameStatus::SkillPause) break;
      m.TapCell(m.Grid().CellOfNumber(n));
    }
  }
}

round::TimelineRecord recordOf(const nlohmann::json& j) {
  return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>()};
}

}  // namespace

ReplayCase SamplePlayer::Play(const round::RoundEntry& e, const Options& o, std::string& error) {
  BingoManager m(round::RoundPorts{.store = o.store});
  ReplayCase out;
  auto setup = m.InitGame(e.gameCfg, e.queue, e.chessboard, e.skill, e.memory_skill, e.room_extra_cfg);
  if (!setup.ok()) {
    error = setup.error;
    return out;
  }
  int playFrames = 0;
  // The cap ends a round that does not finish: 400000 ticks at 1/60 s are about 6667 s.
  for (int t = 0; t < 400000 && !m.ResultsDelivered(); ++t) {
    Act(m, o, playFrames);
    m.tick(o.frameTime);
  }
  return RecordOf(e, m, error);
}

void SamplePlayer::Act(BingoManager& m, const Options& o, int& playFrames) {
  if (m.MainStatus() == BingoGameStatus::Playing) {
    // The count is compared before it grows, so 0 leaves on the first frame of play and -1 does
    // not match.
    if (playFrames++ == o.exitAtFrame) m.GameEndNow();
    for (int c = 0; c < 25 && m.MainStatus() == BingoGameStatus::Playing; ++c) {
      int number = m.Grid().Cells()[static_cast<std::size_t>(c)].currentNumber;
      // An uncalled number has age -1, so a daubAfter of 0 or more also rules it out.
      if (m.Grid().GetGridNumberStatus(c) == 0 && m.Spawner().GetNumberAge(number) >= o.daubAfter)
        m.TapCell(c);
    }
    if (m.MainStatus() == BingoGameStatus::Playing && m.Grid().HasBingo()) m.PressBingo();
    for (int s = 0; s < 2 && o.useSkillsAtLevel > 0 && m.MainStatus() == BingoGameStatus::Playing; ++s) {
      if (m.Skills().Slots()[static_cast<std::size_t>(s)].CurrentLevel() >= o.useSkillsAtLevel)
        m.UseSkillSlot(s);
    }
  }
  // Not an else: a skill used just above may have paused the round, and its selection is then made
  // in the same frame.
  if (m.MainStatus() == BingoGameStatus::SkillPause) playSkillStep(m);
}

ReplayCase SamplePlayer::RecordOf(const round::RoundEntry& e, const BingoManager& m, std::string& error) {
  ReplayCase out;
  out.gameCfg = e.gameCfg;
  out.queue = e.queue;
  out.chessboard = e.chessboard;
  out.skill = e.skill;
  out.memory_skill = e.memory_skill;
  out.room_extra_cfg = e.room_extra_cfg;
  // With exceptions off, unparsable text gives a discarded value; the case returned then holds the
  // entry strings but no claim.
  nlohmann::json result = nlohmann::json::parse(m.ResultJson(), nullptr, false);
  if (result.is_discarded()) {
    error = "the round did not end";
    return out;
  }
  ClaimedResult claimed;
  claimed.score.emplace();
  for (const auto& field : round::kScoreFields) (*claimed.score).*field.member = result["score"][field.key];
  claimed.grid = round::BingoToLuaGrid{result["grid"]["numbers"].get<std::vector<int>>(),
                                       result["grid"]["status"].get<std::vector<int>>()};
  claimed.events.emplace();
  for (const auto& field : round::kAchieveEventFields)
    (*claimed.events).*field.member = result["achieve"]["events"][field.key];
  out.claimed = std::move(claimed);
  // The replay in the record is the log itself.
  out.operations.clear();
  for (const auto& rec : result["operations"]["replay"]) out.operations.push_back(recordOf(rec));
  return out;
}

}  // namespace bingo::replay
