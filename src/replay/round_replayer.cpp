#include "replay/round_replayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace bingo::replay {

using round::BingoGameStatus;
using round::TimelineRecord;

namespace {

constexpr std::size_t kMaxCachedConfigs = 256;
constexpr int kSearchBudget = 400;  // bounds the replays a forged log can cost

bool isInput(int op) {
  return op == 1 || op == 2 || op == 3 || op == 4 || op == 7 || op == 9;
}
bool isOutcome(int op) {
  return op == 5 || op == 6 || op == 8;
}
bool isPlaying(BingoGameStatus s) {
  return s == BingoGameStatus::Playing || s == BingoGameStatus::SkillPause;
}

std::string recordJson(const TimelineRecord& r) {
  return "[" + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "]";
}

// Walks the outcome records of a log in order.
class OutcomeCursor {
 public:
  explicit OutcomeCursor(const std::vector<TimelineRecord>& records) : records_(records) { skip(); }
  bool done() const { return at_ >= records_.size(); }
  std::size_t index() const { return at_; }
  const TimelineRecord& record() const { return records_[at_]; }
  void next() {
    ++at_;
    skip();
  }
  bool lastOne() const {
    for (std::size_t i = at_ + 1; i < records_.size(); ++i) {
      if (isOutcome(records_[i][1])) return false;
    }
    return true;
  }

 private:
  void skip() {
    while (at_ < records_.size() && !isOutcome(records_[at_][1])) ++at_;
  }
  const std::vector<TimelineRecord>& records_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<host::ScriptValue> RoundReplayer::Scripts::Call(std::string_view module,
                                                            std::string_view function,
                                                            const std::vector<host::ScriptValue>& args) {
  if (module == "Game" && function == "IsIgnoreUsedNumber") return {ignoreUsedNumber};
  if (module == "LuaABManager" && function == "IsBCGroup" && !args.empty()) {
    const auto* key = std::get_if<std::string>(&args.front());
    if (!key) return {};
    if (*key == "bot_1014") return {groups.bot};
    if (*key == "auto_bingo") return {groups.auto_bingo};
    if (*key == "chessboard_0117") return {groups.leak};
    return {false};
  }
  return {};
}

RoundReplayer::RoundReplayer() : manager_(round::RoundPorts{.scripts = &scripts_, .clock = &clock_}) {}

std::optional<round::RoundInputs> RoundReplayer::inputsOf(const ReplayCase& r, std::string& error) {
  auto cached = configs_.find(r.gameCfg);
  if (cached == configs_.end()) {
    round::SharedGameCfg parsed;
    if (auto tree = treeReader_.Read(r.gameCfg)) parsed = round::BingoDataManger::GameCfgFromTree(*tree);
    if (!parsed) parsed = round::BingoDataManger::ParseGameCfg(r.gameCfg, error);
    if (!parsed) return std::nullopt;
    if (configs_.size() >= kMaxCachedConfigs) configs_.clear();
    cached = configs_.emplace(r.gameCfg, std::move(parsed)).first;
  }
  return round::BingoDataManger::ParseInputs(cached->second, r.queue, r.chessboard, r.skill, r.memory_skill,
                                             r.room_extra_cfg, error);
}

ReplayVerdict RoundReplayer::Verify(const ReplayCase& r) {
  ReplayVerdict verdict;
  for (std::size_t i = 0; i < r.operations.size(); ++i) {
    int op = r.operations[i][1];
    if (op < 1 || op > 9) {
      verdict.reason =
          "operations[" + std::to_string(i) + "] has the unknown operation code " + std::to_string(op);
      return verdict;
    }
    if (op == 8 && i + 1 != r.operations.size()) {
      verdict.reason = "operations[" + std::to_string(i) + "] ends the round before the log's last record";
      return verdict;
    }
  }
  std::vector<int> delays;
  ReplayVerdict first = replayOnce(r, delays);
  // Some inputs may have come a few ticks later with the same record (see play). Try each such
  // input later, one after the other, keeping for each the delay that reproduces the log and the
  // claim furthest: any timing that reproduces them is a way the round can have been played.
  if (first.kind != ReplayVerdict::Kind::Mismatch || ambiguous_.empty()) return first;
  std::size_t bestProgress = progress_;
  long long bestDistance = distance_;
  int budget = kSearchBudget;
  // The open inputs of the best timing so far: a later input's tick is open only once the earlier
  // ones come as the log has them (before that, the round may not even reach it).
  std::vector<OpenTick> open = ambiguous_;
  delays.assign(open.size(), 0);
  // Forwards, then backwards: a later input's best delay may depend on an earlier one's. An input
  // that follows another in one stretch of the clock at 0 comes no earlier than it, so it tries
  // only the delays from that one's on.
  for (int pass = 0; pass < 2 && budget > 0; ++pass) {
    const std::size_t count = delays.size();
    for (std::size_t k = 0; k < (pass == 0 ? delays.size() : count) && budget > 0; ++k) {
      const std::size_t i = pass == 0 ? k : count - 1 - k;
      const int from = open[i].followsPrevious && i > 0 ? delays[i - 1] : 0;
      int bestDelay = std::max(delays[i], from);
      std::vector<OpenTick> bestOpen;
      for (int delay = from; delay <= open[i].limit && budget > 0; ++delay) {
        if (delay == bestDelay) continue;
        --budget;
        delays[i] = delay;
        ReplayVerdict later = replayOnce(r, delays);
        if (later.kind == ReplayVerdict::Kind::Match) return later;
        if (progress_ > bestProgress || (progress_ == bestProgress && distance_ < bestDistance)) {
          bestProgress = progress_;
          bestDistance = distance_;
          bestDelay = delay;
          bestOpen = ambiguous_;
        }
      }
      delays[i] = bestDelay;
      if (bestOpen.size() > open.size()) {
        open.insert(open.end(), bestOpen.begin() + static_cast<std::ptrdiff_t>(open.size()), bestOpen.end());
        delays.resize(open.size(), 0);
      }
    }
  }
  replayOnce(r, {});  // leave the round as the reported verdict has it
  return first;
}

ReplayVerdict RoundReplayer::replayOnce(const ReplayCase& r, const std::vector<int>& delays) {
  ReplayVerdict verdict;
  std::string error;
  auto inputs = inputsOf(r, error);
  if (!inputs) {
    verdict.reason = error;
    return verdict;
  }
  scripts_.groups = r.groups;
  scripts_.ignoreUsedNumber = r.ignore_used_number;
  manager_.GameData().ForgetGroupAnswers();
  clock_.now = 0;
  round::RoundSetupResult setup = manager_.InitGame(std::move(*inputs));
  if (!setup.ok()) {
    verdict.reason = setup.error;
    return verdict;
  }
  refused_.reset();
  ambiguous_.clear();
  progress_ = 0;
  distance_ = std::numeric_limits<long long>::max();
  play(r, delays);
  if (refused_) {
    const TimelineRecord& rec = r.operations[refused_->index];
    std::string path = "operations[" + std::to_string(refused_->index) + "]";
    verdict.kind = ReplayVerdict::Kind::Mismatch;
    verdict.reason = path + " " + recordJson(rec) + " is refused by the round: " + refused_->why;
    verdict.first_difference = ReplayDifference{std::move(path), recordJson(rec), "null"};
    progress_ = refused_->index;
    return verdict;
  }
  if (!manager_.ResultsDelivered()) {
    verdict.reason = "the round did not end within " + std::to_string(frameBound_) +
                     " frames, the most its tuning and log admit";
    return verdict;
  }
  verdict = compare(r);
  // How far the replay reproduced the log: to the first differing record, else past it.
  progress_ = verdict.kind == ReplayVerdict::Kind::Match ? std::numeric_limits<std::size_t>::max()
                                                         : r.operations.size() + 1;
  const std::string& path = verdict.first_difference ? verdict.first_difference->path : std::string();
  if (path.rfind("operations[", 0) == 0) progress_ = std::strtoull(path.c_str() + 11, nullptr, 10);
  distance_ = 0;
  if (r.claimed && r.claimed->score) {
    const round::BingoToLuaScore& a = *r.claimed->score;
    const round::BingoToLuaScore& b = manager_.ResultRecord().score;
    for (auto [x, y] : {std::pair{a.daub_score, b.daub_score},
                        {a.bingo_score, b.bingo_score},
                        {a.multi_bingo_score, b.multi_bingo_score},
                        {a.extra_score, b.extra_score},
                        {a.time_score, b.time_score},
                        {a.penalties, b.penalties}})
      distance_ += std::llabs(static_cast<long long>(x) - y);
  }
  return verdict;
}

bool RoundReplayer::ready(const TimelineRecord& rec) const {
  const BingoGameStatus state = manager_.MainStatus();
  const bool memory = manager_.Skills().IsUsingSkill(round::BingoSkillType::Skill_MemorySelectNumber);
  switch (rec[1]) {
    case 1:
      return !memory;  // a plain tap comes after the memory skill's step
    case 2:
      return state == BingoGameStatus::Playing;  // a use comes after the step of the skill in use
    default:
      return true;
  }
}

std::string RoundReplayer::apply(const TimelineRecord& rec) {
  const int arg = rec[2];
  switch (rec[1]) {
    case 1:
    case 7: {
      const bool memory = manager_.Skills().IsUsingSkill(round::BingoSkillType::Skill_MemorySelectNumber);
      if ((rec[1] == 7) != memory)
        return rec[1] == 7 ? "a tap of the memory skill while it is not in use"
                           : "a plain tap during the memory skill";
      const int cell = manager_.Grid().CellOfNumber(arg);
      if (cell < 0 || manager_.Grid().GetGridNumberStatus(cell) != 0) return "no open cell holds the number";
      return manager_.TapCell(cell) ? "" : "the round does not take a tap now";
    }
    case 2: {
      const auto& slots = manager_.Skills().Slots();
      if (arg < 1 || arg > static_cast<int>(slots.size())) return "there is no such skill slot";
      if (!slots[static_cast<std::size_t>(arg - 1)].current_level_skill)
        return "the skill slot is not charged";
      return manager_.UseSkillSlot(arg - 1) ? "" : "the round does not take a skill use now";
    }
    case 3:
      if (!manager_.CanDoBingo()) return "the round does not take a bingo claim now";
      manager_.PressBingo();
      return "";
    case 4:
    case 9: {
      const auto& ui = manager_.MemorySelect();
      if (!manager_.Skills().IsUsingSkill(round::BingoSkillType::Skill_MemorySelectNumber) || ui.state != 1)
        return "the memory overlay does not take picks now";
      const auto& picked = ui.list_selected_numbers;
      const bool isPicked = std::find(picked.begin(), picked.end(), arg) != picked.end();
      if (rec[1] == 4 && isPicked) return "the number is already picked";
      if (rec[1] == 9 && !isPicked) return "the number is not picked";
      return manager_.TapMemoryNumber(arg) ? "" : "the memory overlay does not offer the number";
    }
    default:
      return "not an input";
  }
}

void RoundReplayer::endAsClaimed(const ReplayCase& r) {
  int claimed = r.claimed && r.claimed->events ? r.claimed->events->room_close_type : 0;
  const bool cardFull = manager_.Grid().GetUnactiveNumberAmount() == 0;
  if (claimed == 3 || (claimed == 0 && cardFull && manager_.Grid().HasBingo())) {
    manager_.PressBingo();
  } else if (claimed == 2 || claimed == 4 || (claimed == 0 && manager_.GameTimer() <= 0)) {
    if (claimed == 2 && manager_.GameTimer() > 0) {
      // Time over with time on the clock: the wall-clock limit passed in a pause, then the dialog.
      manager_.OnClickPauseBtn();
      clock_.now = manager_.FinalTimer();
      manager_.tick(kFrame);
      manager_.ConfirmTimesUp();
    }
    // Otherwise the round plays on until it ends by itself.
  } else {
    manager_.GameEndNow();
  }
}

// The most frames the round can run, from the admitted bounds of its tuning and its log: the begin
// countdown, the clock, the last ball's countdown after it and the end delay, and for every skill
// use the clock it can add, the step it can take and one more ball countdown.
long long RoundReplayer::frameBound(const ReplayCase& r) const {
  const round::BingoDataManger& data = manager_.GameData();
  float slowest = 1.0f, raise = 0.0f, step = 0.0f;
  for (const auto& skill : data.GameCfg().choose_config.skill_config) {
    for (const auto& level : skill.config) {
      if (skill.type == static_cast<int>(round::BingoSkillType::Skill_AddSpawnFactor) && level.factor > 0)
        slowest = std::min(slowest, level.factor);
      if (skill.type == static_cast<int>(round::BingoSkillType::Skill_AddGameTime))
        raise = std::max(raise, level.factor);
      step = std::max(step, level.use_time);
    }
  }
  long long uses = 0;
  for (const auto& rec : r.operations) uses += rec[1] == 2;
  const double countdown = static_cast<double>(data.BallTime()) / slowest;
  const double seconds = 4.0 + data.RoundLength() + countdown + 2.0 +
                         static_cast<double>(uses) * (static_cast<double>(raise) + step + countdown);
  // Levels of skills the round never offers are not checked and may hold any time: past what a
  // frame count can hold, the bound is no bound.
  const double frames = seconds * round::BingoConst::Timeline_frames_per_second + 1000.0;
  constexpr double kMostFrames = 9.0e18;
  return frames < kMostFrames ? static_cast<long long>(frames) : static_cast<long long>(kMostFrames);
}

void RoundReplayer::play(const ReplayCase& r, const std::vector<int>& delays) {
  const auto& ops = r.operations;
  std::vector<std::size_t> inputs;
  std::vector<std::size_t> needed;  // outcome records (5, 6) that stand before each input
  std::vector<int> nextBallFrame;   // the frame of the ball logged right after each input, if one is
  std::size_t loggedOutcomes = 0;
  bool hasEnd = false;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    int op = ops[k][1];
    if (isInput(op)) {
      std::size_t need = loggedOutcomes;
      // A buff end just before a skill use of the same frame follows from that use.
      if (op == 2 && k > 0 && ops[k - 1][1] == 6 && ops[k - 1][0] == ops[k][0] && need > 0) --need;
      inputs.push_back(k);
      needed.push_back(need);
      nextBallFrame.push_back(k + 1 < ops.size() && ops[k + 1][1] == 5 ? ops[k + 1][0]
                                                                       : std::numeric_limits<int>::min());
    } else if (op == 5 || op == 6) {
      ++loggedOutcomes;
    } else if (op == 8) {
      hasEnd = true;
    }
  }
  const int endFrame = hasEnd ? ops.back()[0] : 0;
  const int lastFrame = ops.empty() ? 0 : ops.back()[0];
  std::size_t next = 0;
  bool endTaken = false;
  // Outcome records (5, 6) the replay has produced so far, counted as they come.
  std::size_t produced = 0;
  std::size_t scanned = 0;
  auto countProduced = [&] {
    const auto& recs = manager_.Timeline().WriteData();
    for (; scanned < recs.size(); ++scanned) produced += recs[scanned][1] == 5 || recs[scanned][1] == 6;
  };

  // Whether a use record is of a slot that holds the add-time skill.
  auto isAddTimeUse = [&](const TimelineRecord& rec) {
    const auto& slots = manager_.Skills().Slots();
    return rec[1] == 2 && rec[2] >= 1 && rec[2] <= static_cast<int>(slots.size()) &&
           slots[static_cast<std::size_t>(rec[2] - 1)].current_skill_type ==
               static_cast<int>(round::BingoSkillType::Skill_AddGameTime);
  };
  // The frame an input would be recorded with if it were applied now. An add-time skill raises
  // the clock by its level's factor before its use is recorded, so its record carries the frame of
  // the raised clock; an uncharged add-time slot is not due at all.
  auto frameIfAppliedNow = [&](const TimelineRecord& rec, bool addTime) {
    if (!addTime) return manager_.Timeline().CurrentFrame();
    const round::BingoSkillCfgItem* level =
        manager_.Skills().Slots()[static_cast<std::size_t>(rec[2] - 1)].current_level_skill;
    if (!level) return std::numeric_limits<int>::min();
    float raised = manager_.GameTimer() + level->factor;
    float elapsed = manager_.GameData().RoundLength() - raised;
    return round::BingoConst::FloorToInt(elapsed *
                                         static_cast<float>(round::BingoConst::Timeline_frames_per_second));
  };
  // How far past its own frame an input waits for the outcomes logged before it. An add-time
  // record's frame is on the raised clock, and the factor depends on the level the slot reaches
  // meanwhile: it waits until the un-raised clock is past any raise the skill could make.
  long long addTimeSlack = 0;
  if (const round::ServerSkillCfg* s = manager_.GameData().GameCfg().choose_config.GetSkillByType(
          static_cast<int>(round::BingoSkillType::Skill_AddGameTime))) {
    for (const auto& level : s->config) {
      long long frames = static_cast<long long>(
          std::ceil(std::max(0.0f, level.factor) * round::BingoConst::Timeline_frames_per_second));
      addTimeSlack = std::max(addTimeSlack, frames + 1);
    }
  }

  // The frame of the next ball if an add-time use were applied now, while the clock stands at 0:
  // the ball comes when the running countdown ends, on the raised clock.
  auto ballFrameIfAppliedNow = [&](float factor) {
    float clock = manager_.GameTimer() + factor;
    float fill = manager_.Spawner().ActiveBallFillAmount();
    const float cd = manager_.Spawner().SpawnCDTime();
    for (long long k = 0; k < frameBound_; ++k) {
      clock -= kFrame;
      fill -= kFrame / cd;
      if (clock <= 0) break;
      if (fill <= 0) {
        return round::BingoConst::FloorToInt(
            (manager_.GameData().RoundLength() - clock) *
            static_cast<float>(round::BingoConst::Timeline_frames_per_second));
      }
    }
    return std::numeric_limits<int>::min();
  };
  // The frame of the clock at 0, which the last frames before 0 may share.
  const int heldFrame = round::BingoConst::FloorToInt(
      manager_.GameData().RoundLength() * static_cast<float>(round::BingoConst::Timeline_frames_per_second));
  // The frame of an input's record one tick from now, on the clock raised by an add-time use's
  // factor (0 for other inputs).
  auto raisedFrameNextTick = [&](float factor) {
    float clock = manager_.GameTimer() - kFrame;
    float elapsed = manager_.GameData().RoundLength() - (clock + factor);
    return round::BingoConst::FloorToInt(elapsed *
                                         static_cast<float>(round::BingoConst::Timeline_frames_per_second));
  };
  std::size_t waitingInput = std::numeric_limits<std::size_t>::max();  // the input whose tick is open
  int waited = 0;                                                      // frames it has waited
  int heldTicks = 0;  // frames run so far on the frame of the clock at 0

  long long stretch = 0;  // counts the stretches of the clock at 0
  long long lastHeldStretch = -1;
  // The ticks left in this stretch of the clock at 0: its last ball's countdown runs out.
  auto heldLimit = [&] {
    const float step = kFrame / manager_.Spawner().SpawnCDTime();
    return heldTicks + static_cast<int>(std::max(0.0f, manager_.Spawner().ActiveBallFillAmount()) / step) + 2;
  };
  // Whether the owner (an input, or the end) whose tick is open waits on: its delay (in ticks from
  // the stretch's start while the clock stands at 0, else from the first tick it could come)
  // has not yet passed.
  auto heldBack = [&](std::size_t owner, bool heldStretch) {
    if (waitingInput != owner) {
      waitingInput = owner;
      waited = 0;
      ambiguous_.push_back(
          OpenTick{heldStretch ? heldLimit() : 1, heldStretch && lastHeldStretch == stretch});
      lastHeldStretch = heldStretch ? stretch : -1;
    }
    const int ticks = heldStretch ? heldTicks : waited;
    const std::size_t k = ambiguous_.size() - 1;
    return k < delays.size() && ticks < delays[k];
  };
  // The end may have come a few ticks later on the same frame, like an input: while the clock
  // stands at 0, and when the next tick's clock still falls on the end's frame.
  auto endHeldBack = [&] {
    const int frame = manager_.Timeline().CurrentFrame();
    if (frame == heldFrame) return heldBack(inputs.size(), true);
    if (frame != endFrame) return false;
    const float elapsed = manager_.GameData().RoundLength() - (manager_.GameTimer() - kFrame);
    return round::BingoConst::FloorToInt(
               elapsed * static_cast<float>(round::BingoConst::Timeline_frames_per_second)) == endFrame &&
           heldBack(inputs.size(), false);
  };

  frameBound_ = frameBound(r);
  for (long long t = 0; t < frameBound_ && !manager_.ResultsDelivered();) {
    if (isPlaying(manager_.MainStatus())) {
      while (next < inputs.size()) {
        const TimelineRecord& rec = ops[inputs[next]];
        const bool addTime = isAddTimeUse(rec);
        // Past this frame of the un-raised clock the input is applied whatever it waits for (and
        // the round then tells whether it takes it).
        const bool overdue = static_cast<long long>(manager_.Timeline().CurrentFrame()) >
                             static_cast<long long>(rec[0]) + (addTime ? addTimeSlack : 0);
        if (frameIfAppliedNow(rec, addTime) < rec[0] && !overdue) break;
        if (produced < needed[next]) countProduced();
        // An outcome logged before the input and still missing holds it back.
        if (produced < needed[next] && !overdue) break;
        if (!ready(rec)) break;
        // Where the frame does not tell the tick, the input may have come a few frames later with
        // the same record: while the clock stands at 0 (or is about to), and when the clock (raised,
        // for an add-time use) comes out on the same frame one tick later. An add-time use that a
        // ball follows while the clock stands at 0 is pinned by that ball.
        const round::BingoSkillCfgItem* level =
            addTime ? manager_.Skills().Slots()[static_cast<std::size_t>(rec[2] - 1)].current_level_skill
                    : nullptr;
        if (manager_.Timeline().CurrentFrame() == heldFrame) {
          if (level && nextBallFrame[next] != std::numeric_limits<int>::min()) {
            if (ballFrameIfAppliedNow(level->factor) > nextBallFrame[next]) break;
          } else if (heldBack(next, true)) {
            break;
          }
        } else if (manager_.MainStatus() == BingoGameStatus::Playing &&
                   raisedFrameNextTick(level ? level->factor : 0.0f) == rec[0] && heldBack(next, false)) {
          break;
        }
        std::string refused = apply(rec);
        if (!refused.empty()) {
          refused_ = Refusal{inputs[next], std::move(refused)};
          return;
        }
        ++next;
        if (!isPlaying(manager_.MainStatus())) break;
      }
      if (!endTaken && next == inputs.size() && isPlaying(manager_.MainStatus())) {
        int frame = manager_.Timeline().CurrentFrame();
        if (hasEnd) {
          countProduced();
          // The end waits for the outcomes logged before it, up to one frame past its own.
          if (frame >= endFrame && (produced >= loggedOutcomes || frame > endFrame) && !endHeldBack()) {
            endAsClaimed(r);
            endTaken = true;
          }
        } else if (!manager_.Skills().IsChoosingNumbers()) {
          countProduced();
          if (produced >= loggedOutcomes ||
              static_cast<long long>(frame) > static_cast<long long>(lastFrame) + 1) {
            manager_.GameEndNow();
            endTaken = true;
          }
        }
      }
    }
    // Run frames until something needs looking at: the next input's frame, the end, a record.
    int until = std::numeric_limits<int>::max();
    if (next < inputs.size()) {
      const TimelineRecord& rec = ops[inputs[next]];
      until = rec[0];
      if (isAddTimeUse(rec)) {
        // Due by the frame of the raised clock, which runs the level's factor ahead of the frame
        // (give or take the rounding of a frame): look at it every frame from a little before.
        // An uncharged slot waits for energy, which comes with a record or an input.
        const round::BingoSkillCfgItem* level =
            manager_.Skills().Slots()[static_cast<std::size_t>(rec[2] - 1)].current_level_skill;
        long long from = static_cast<long long>(rec[0]) + addTimeSlack + 1;
        if (level) {
          from = std::min(from, static_cast<long long>(rec[0]) +
                                    static_cast<long long>(std::floor(
                                        level->factor *
                                        static_cast<float>(round::BingoConst::Timeline_frames_per_second))) -
                                    3);
        }
        if (manager_.Timeline().CurrentFrame() == heldFrame) from = std::numeric_limits<int>::min();
        until = static_cast<int>(
            std::clamp<long long>(from, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
      }
    } else if (!endTaken) {
      until =
          hasEnd ? endFrame : (lastFrame > std::numeric_limits<int>::max() - 2 ? lastFrame : lastFrame + 2);
    }
    const bool held =
        manager_.MainStatus() == BingoGameStatus::Playing && manager_.Timeline().CurrentFrame() == heldFrame;
    const int ran = manager_.TickFrames(
        kFrame, static_cast<int>(std::min<long long>(frameBound_ - t, std::numeric_limits<int>::max())),
        until);
    t += ran;
    if (waitingInput == next) waited += ran;
    heldTicks = held ? heldTicks + ran : 0;
    if (!held) ++stretch;
  }
}

ReplayVerdict RoundReplayer::compare(const ReplayCase& r) const {
  ReplayVerdict v;
  v.result_json = manager_.ResultJson();
  auto differ = [&](std::string path, std::string claimed, std::string replayed) {
    v.kind = ReplayVerdict::Kind::Mismatch;
    v.reason = path + ": claimed " + claimed + ", replayed " + replayed;
    v.first_difference = ReplayDifference{std::move(path), std::move(claimed), std::move(replayed)};
    return v;
  };

  const bool logHasEnd = !r.operations.empty() && r.operations.back()[1] == 8;
  OutcomeCursor logged(r.operations);
  OutcomeCursor replayed(manager_.Timeline().WriteData());
  while (!logged.done() && !replayed.done()) {
    const TimelineRecord& a = logged.record();
    const TimelineRecord& b = replayed.record();
    // Frames come from the log and may be any int: compare them without overflow.
    if (a[1] != b[1] || a[2] != b[2] || std::llabs(static_cast<long long>(a[0]) - b[0]) > 1) {
      return differ("operations[" + std::to_string(logged.index()) + "]", recordJson(a), recordJson(b));
    }
    logged.next();
    replayed.next();
  }
  if (!logged.done() || !replayed.done()) {
    if (!logged.done()) {
      return differ("operations[" + std::to_string(logged.index()) + "]", recordJson(logged.record()),
                    "null");
    }
    const TimelineRecord& b = replayed.record();
    // An unfinished log has no end to pair with the replay's own.
    if (!(b[1] == 8 && !logHasEnd && replayed.lastOne())) {
      return differ("operations[" + std::to_string(r.operations.size()) + "]", "null", recordJson(b));
    }
  }

  if (r.claimed) {
    const round::BingoToLuaGameData& got = manager_.ResultRecord();
    if (const auto& s = r.claimed->score) {
      const std::pair<const char*, std::pair<int, int>> fields[] = {
          {"daub_score", {s->daub_score, got.score.daub_score}},
          {"bingo_score", {s->bingo_score, got.score.bingo_score}},
          {"multi_bingo_score", {s->multi_bingo_score, got.score.multi_bingo_score}},
          {"extra_score", {s->extra_score, got.score.extra_score}},
          {"time_score", {s->time_score, got.score.time_score}},
          {"penalties", {s->penalties, got.score.penalties}},
          {"total", {s->total, got.score.total}},
      };
      for (const auto& [key, values] : fields) {
        if (values.first != values.second) {
          return differ(std::string("score.") + key, std::to_string(values.first),
                        std::to_string(values.second));
        }
      }
    }
    if (const auto& g = r.claimed->grid; g && got.grid) {
      const std::pair<const char*, std::pair<const std::vector<int>*, const std::vector<int>*>> arrays[] = {
          {"numbers", {&g->numbers, &got.grid->numbers}}, {"status", {&g->status, &got.grid->status}}};
      for (const auto& [key, lists] : arrays) {
        const auto& a = *lists.first;
        const auto& b = *lists.second;
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
          if (i < a.size() && i < b.size() && a[i] == b[i]) continue;  // texts only for a difference
          std::string ca = i < a.size() ? std::to_string(a[i]) : "null";
          std::string cb = i < b.size() ? std::to_string(b[i]) : "null";
          return differ(std::string("grid.") + key + "[" + std::to_string(i) + "]", ca, cb);
        }
      }
    }
    if (const auto& e = r.claimed->events) {
      const std::pair<const char*, std::pair<int, int>> fields[] = {
          {"room_close_type", {e->room_close_type, got.events.room_close_type}},
          {"fullhouse", {e->fullhouse, got.events.fullhouse}},
          {"all_perfect", {e->all_perfect, got.events.all_perfect}},
      };
      for (const auto& [key, values] : fields) {
        if (values.first != values.second) {
          return differ(std::string("achieve.events.") + key, std::to_string(values.first),
                        std::to_string(values.second));
        }
      }
    }
  }
  v.kind = ReplayVerdict::Kind::Match;
  v.reason = r.claimed ? "the log's outcomes and the claimed result agree with the replay"
                       : "the log's outcomes agree with the replay";
  return v;
}

std::string ReplayVerdict::ToJson() const {
  std::string out;
  AppendJson(out);
  return out;
}

void ReplayVerdict::AppendJson(std::string& out) const {
  static constexpr const char* kNames[] = {"match", "mismatch", "invalid"};
  out += "{\"result\":";
  out += result_json.empty() ? std::string_view("null") : std::string_view(result_json);
  out += ",\"verdict\":\"";
  out += kNames[static_cast<int>(kind)];
  out += "\",\"reason\":";
  round::AppendQuoted(out, reason);
  out += ",\"first_difference\":";
  if (first_difference) {
    out += "{\"path\":";
    round::AppendQuoted(out, first_difference->path);
    out += ",\"claimed\":";
    out += first_difference->claimed;
    out += ",\"replayed\":";
    out += first_difference->replayed;
    out += '}';
  } else {
    out += "null";
  }
  out += '}';
}

}  // namespace bingo::replay
