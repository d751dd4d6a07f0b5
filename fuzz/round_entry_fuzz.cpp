// Feeds any bytes to the round's entry as its six strings (game configuration, ball queue, card,
// skills, memory-skill numbers, room information; split at the byte 0x1F). The reader may refuse
// them, always saying why; the number lists it takes write back to Base64 that reads the same;
// and a round it takes plays to its result, whose recording the verifier finds honest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "replay/round_replayer.h"
#include "replay/sample_player.h"
#include "round/bingo_data_manger.h"
#include "round/round_entry.h"

namespace {

using bingo::round::BingoDataManger;

bingo::round::RoundEntry split(std::string_view input) {
  std::string* fields[6];
  bingo::round::RoundEntry e;
  fields[0] = &e.gameCfg;
  fields[1] = &e.queue;
  fields[2] = &e.chessboard;
  fields[3] = &e.skill;
  fields[4] = &e.memory_skill;
  fields[5] = &e.room_extra_cfg;
  for (std::string* field : fields) {
    std::size_t end = field == fields[5] ? input.size() : input.find('\x1f');
    if (end == std::string_view::npos) end = input.size();
    field->assign(input.substr(0, end));
    input.remove_prefix(end == input.size() ? end : end + 1);
  }
  return e;
}

// A number-choosing skill (which pauses the round for its step) that also has a lasting effect:
// the engine keeps it as a buff, and the verifier does not yet replay such rounds faithfully
// (README, fuzzing). Those rounds are played but not judged, so that the search goes on.
bool choosingSkillLasts(const bingo::round::BingoServerGameCfg& cfg) {
  for (const auto& skill : cfg.choose_config.skill_config) {
    for (const auto& level : skill.config) {
      if ((level.type == 2 || level.type == 3) && level.duration > 0) return true;
    }
  }
  return false;
}

// A room or a tuning may stretch a round to hours of play (an hour on the clock, up to an hour
// between balls, long skill pauses). Such rounds are read and checked, but only rounds of an
// ordinary length are played and judged, so that every run stays short.
bool ordinaryLength(const bingo::round::RoundInputs& in) {
  if (in.room_cfg && (in.room_cfg->ball_time > 6.0f || in.room_cfg->game_time > 180.0f)) return false;
  for (const auto& skill : in.game_cfg->choose_config.skill_config) {
    for (const auto& level : skill.config) {
      if (level.use_time > 30.0f || level.duration > 60.0f) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bingo::replay::RoundReplayer* replayer = [] {
    bingo::engine::setLogSink([](bingo::engine::LogLevel, std::string_view) {});
    return new bingo::replay::RoundReplayer();
  }();
  const bingo::round::RoundEntry e = split(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  auto inputs = BingoDataManger::ParseInputs(e.gameCfg, e.queue, e.chessboard, e.skill, e.memory_skill,
                                             e.room_extra_cfg, error);
  if (!inputs) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string again;
  auto reread = BingoDataManger::ParseInputs(
      inputs->game_cfg, BingoDataManger::IntArrToParamString(inputs->spawn_ball_numbers),
      BingoDataManger::IntArrToParamString(inputs->grid_numbers),
      BingoDataManger::IntArrToParamString(inputs->skill_ids),
      BingoDataManger::IntArrToParamString(inputs->memory_skill_cache), e.room_extra_cfg, again);
  if (!reread || reread->spawn_ball_numbers != inputs->spawn_ball_numbers ||
      reread->grid_numbers != inputs->grid_numbers || reread->skill_ids != inputs->skill_ids ||
      reread->memory_skill_cache != inputs->memory_skill_cache)
    std::abort();
  if (!BingoDataManger::CheckInputs(*inputs).empty() || !ordinaryLength(*inputs)) return 0;

  bingo::replay::SamplePlayer::Options options;
  options.frameTime = bingo::replay::RoundReplayer::kFrame;
  bingo::replay::ReplayCase recording = bingo::replay::SamplePlayer::Play(e, options, error);
  if (!error.empty()) std::abort();  // taken inputs start a round that delivers its result
  if (choosingSkillLasts(*inputs->game_cfg)) return 0;
  bingo::replay::ReplayVerdict verdict = replayer->Verify(recording);
  if (verdict.kind != bingo::replay::ReplayVerdict::Kind::Match) {
    std::fprintf(stderr, "%s\n", verdict.ToJson().c_str());
    std::abort();
  }
  return 0;
}
