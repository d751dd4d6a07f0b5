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
// What verifying one round may cost, in replayed frames plus replayed records (each about 50 to
// 100 ns of one core): about 0.15 s at the most. The search for the ticks a log leaves open stops
// when it is spent, and so does a replay that would run longer (an honest round of an hour's
// clock and an hour's last countdown runs about 216,000 frames; one of 90 s about 2,800).
constexpr long long kWorkBudget = 1'500'000;

using Op = round::OprationType;

Op opOf(const TimelineRecord& r) {
  return static_cast<Op>(r[1]);
}
bool isKnown(Op op) {
  return op >= Op::Opration_ClickNumber && op <= Op::Opration_MemorySkill_CancleNumber;
}
// What the player did; the other records are what the round made of it.
bool isInput(Op op) {
  return isKnown(op) &&
         !(op == Op::Opration_SpawBall || op == Op::Opration_BuffEnd || op == Op::Opration_GameEnd);
}
// The outcomes that stand before an input in a log (the end stands after every input).
bool isOutcomeBeforeEnd(Op op) {
  return op == Op::Opration_SpawBall || op == Op::Opration_BuffEnd;
}
bool isPlaying(BingoGameStatus s) {
  return s == BingoGameStatus::Playing || s == BingoGameStatus::SkillPause;
}

std::string recordJson(const TimelineRecord& r) {
  return "[" + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "]";
}

}  // namespace

bool RoundReplayer::Scripts::IsBCGroup(std::string_view key) {
  using Data = round::BingoDataManger;
  if (key == Data::kBotGroup) return groups.bot;
  if (key == Data::kAutoBingoGroup) return groups.auto_bingo;
  if (key == Data::kLeakGroup) return groups.leak;
  return false;
}

RoundReplayer::RoundReplayer() : manager_(round::RoundPorts{.scripts = &scripts_, .clock = &clock_}) {}

std::optional<round::RoundInputs> RoundReplayer::inputsOf(const ReplayCase& r, std::string& error) {
  // By a hash of the text, the text itself compared on a hit.
  const std::uint64_t hash = std::hash<std::string_view>{}(r.gameCfg);
  auto cached = configs_.find(hash);
  if (cached == configs_.end() || cached->second.text != r.gameCfg) {
    round::SharedGameCfg parsed = cfgReader_.Read(r.gameCfg);
    if (!parsed) parsed = round::BingoDataManger::ParseGameCfg(r.gameCfg, error);
    if (!parsed) return std::nullopt;
    if (configs_.size() >= kMaxCachedConfigs) configs_.clear();
    cached = configs_.insert_or_assign(hash, CachedCfg{r.gameCfg, std::move(parsed)}).first;
  }
  return round::BingoDataManger::ParseInputs(cached->second.cfg, r.queue, r.chessboard, r.skill,
                                             r.memory_skill, r.room_extra_cfg, error);
}

ReplayVerdict RoundReplayer::Verify(const ReplayCase& r) {
  ReplayVerdict verdict;
  for (std::size_t i = 0; i < r.operations.size(); ++i) {
    const Op op = opOf(r.operations[i]);
    if (!isKnown(op)) {
      verdict.reason = "operations[" + std::to_string(i) + "] has the unknown operation code " +
                       std::to_string(r.operations[i][1]);
      return verdict;
    }
    if (op == Op::Opration_GameEnd && i + 1 != r.operations.size()) {
      verdict.reason = "operations[" + std::to_string(i) + "] ends the round before the log's last record";
      return verdict;
    }
  }
  replays_ = 0;
  work_ = 0;
  if (r.input_ticks) {
    if (std::string why = inputTicksMisfit(r); !why.empty()) {
      verdict.reason = why;
      return verdict;
    }
    return replayOnce(r, {});  // each input on its own step: nothing is left to search
  }
  std::vector<int> delays;
  ReplayVerdict first = replayOnce(r, delays);
  // Some inputs may have come a few ticks later with the same record (see play). Try each such
  // input later, one after the other, keeping for each the delay that reproduces the log and the
  // claim furthest: any timing that reproduces them is a way the round can have been played.
  if (first.kind != ReplayVerdict::Kind::Mismatch || ambiguous_.empty()) return first;
  std::size_t bestProgress = progress_;
  long long bestDistance = distance_;
  bool stopped = false;
  auto withinBudget = [&] { return !(stopped = stopped || work_ >= kWorkBudget); };
  // The open inputs of the best timing so far: a later input's tick is open only once the earlier
  // ones come as the log has them (before that, the round may not even reach it).
  std::vector<OpenTick> open = ambiguous_;
  delays.assign(open.size(), 0);
  // Forwards, then backwards: a later input's best delay may depend on an earlier one's. An input
  // that follows another in one stretch of the clock at 0 comes no earlier than it, so it tries
  // only the delays from that one's on.
  for (int pass = 0; pass < 2 && withinBudget(); ++pass) {
    const std::size_t count = delays.size();
    for (std::size_t k = 0; k < (pass == 0 ? delays.size() : count) && withinBudget(); ++k) {
      const std::size_t i = pass == 0 ? k : count - 1 - k;
      const int from = open[i].followsPrevious && i > 0 ? delays[i - 1] : 0;
      int bestDelay = std::max(delays[i], from);
      std::vector<OpenTick> bestOpen;
      for (int delay = from; delay <= open[i].limit && withinBudget(); ++delay) {
        if (delay == bestDelay) continue;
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
  const std::size_t searched = replays_;
  replayOnce(r, {});  // leave the round as the reported verdict has it
  replays_ = searched;
  if (stopped) {
    first.reason =
        "the log does not pin its inputs' ticks (no input_ticks), and the search for them stopped at "
        "its work budget after " +
        std::to_string(searched) + " replays; the first replay: " + first.reason;
  }
  return first;
}

std::string RoundReplayer::inputTicksMisfit(const ReplayCase& r) const {
  const std::vector<int>& ticks = *r.input_ticks;
  std::size_t inputs = 0;
  for (const TimelineRecord& rec : r.operations) inputs += isInput(opOf(rec));
  if (ticks.size() != inputs) {
    return "input_ticks has " + std::to_string(ticks.size()) + " steps for the log's " +
           std::to_string(inputs) + " input records";
  }
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    if (ticks[k] < 0) return "input_ticks[" + std::to_string(k) + "] is before the round's first step";
    if (k > 0 && ticks[k] < ticks[k - 1])
      return "input_ticks[" + std::to_string(k) + "] comes before the step of the input logged before it";
  }
  return "";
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
  manager_.SetReportInputTicks(r.input_ticks.has_value());
  round::RoundSetupResult setup = manager_.InitGame(std::move(*inputs));
  if (!setup.ok()) {
    verdict.reason = setup.error;
    return verdict;
  }
  refused_.reset();
  ambiguous_.clear();
  progress_ = 0;
  distance_ = std::numeric_limits<long long>::max();
  ++replays_;
  frameBound_ = frameBound(r);
  if (r.input_ticks && !r.input_ticks->empty() && r.input_ticks->back() > frameBound_) {
    verdict.reason = "input_ticks[" + std::to_string(r.input_ticks->size() - 1) + "] lies beyond step " +
                     std::to_string(frameBound_) + ", the last its tuning and log admit";
    return verdict;
  }
  stepLimit_ = std::min(frameBound_, kWorkBudget);
  play(r, delays);
  work_ += static_cast<long long>(manager_.Timeline().WriteData().size()) + manager_.StepsRun();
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
    if (manager_.StepsRun() >= kWorkBudget && frameBound_ > kWorkBudget) {
      verdict.kind = ReplayVerdict::Kind::Mismatch;
      verdict.reason = "the replay stopped at its work budget of " + std::to_string(kWorkBudget) +
                       " frames before the round ended";
      return verdict;
    }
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
    // The total follows from the others.
    for (const auto& field : round::kScoreFields) {
      if (field.member != &round::BingoToLuaScore::total)
        distance_ += std::llabs(static_cast<long long>(a.*field.member) - b.*field.member);
    }
  }
  return verdict;
}

bool RoundReplayer::ready(const TimelineRecord& rec) const {
  const BingoGameStatus state = manager_.MainStatus();
  const bool memory = manager_.Skills().IsUsingSkill(round::BingoSkillType::Skill_MemorySelectNumber);
  switch (opOf(rec)) {
    case Op::Opration_ClickNumber:
      return !memory;  // a plain tap comes after the memory skill's step
    case Op::Opration_UseSkill:
      return state == BingoGameStatus::Playing;  // a use comes after the step of the skill in use
    default:
      return true;
  }
}

std::string RoundReplayer::apply(const TimelineRecord& rec) {
  const int arg = rec[2];
  const Op op = opOf(rec);
  switch (op) {
    case Op::Opration_ClickNumber:
    case Op::Opration_ClickNumber_Skill: {
      const bool memory = manager_.Skills().IsUsingSkill(round::BingoSkillType::Skill_MemorySelectNumber);
      const bool memoryTap = op == Op::Opration_ClickNumber_Skill;
      if (memoryTap != memory)
        return memoryTap ? "a tap of the memory skill while it is not in use"
                         : "a plain tap during the memory skill";
      const int cell = manager_.Grid().CellOfNumber(arg);
      if (cell < 0 || manager_.Grid().GetGridNumberStatus(cell) != 0) return "no open cell holds the number";
      return manager_.TapCell(cell) ? "" : "the round does not take a tap now";
    }
    case Op::Opration_UseSkill: {
      const auto& slots = manager_.Skills().Slots();
      if (arg < 1 || arg > static_cast<int>(slots.size())) return "there is no such skill slot";
      if (!slots[static_cast<std::size_t>(arg - 1)].current_level_skill)
        return "the skill slot is not charged";
      return manager_.UseSkillSlot(arg - 1) ? "" : "the round does not take a skill use now";
    }
    case Op::Opration_DoBingo:
      if (!manager_.CanDoBingo()) return "the round does not take a bingo claim now";
      manager_.PressBingo();
      return "";
    case Op::Opration_MemorySkill_SelectNumber:
    case Op::Opration_MemorySkill_CancleNumber: {
      const auto& ui = manager_.MemorySelect();
      if (!manager_.Skills().IsUsingSkill(round::BingoSkillType::Skill_MemorySelectNumber) || ui.state != 1)
        return "the memory overlay does not take picks now";
      const auto& picked = ui.list_selected_numbers;
      const bool isPicked = std::find(picked.begin(), picked.end(), arg) != picked.end();
      if (op == Op::Opration_MemorySkill_SelectNumber && isPicked) return "the number is already picked";
      if (op == Op::Opration_MemorySkill_CancleNumber && !isPicked) return "the number is not picked";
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
  for (const auto& rec : r.operations) uses += opOf(rec) == Op::Opration_UseSkill;
  const double countdown = static_cast<double>(data.BallTime()) / slowest;
  const double seconds = 4.0 + data.RoundLength() + countdown + 2.0 +
                         static_cast<double>(uses) * (static_cast<double>(raise) + step + countdown);
  // Levels of skills the round never offers are not checked and may hold any time: past what a
  // frame count can hold, the bound is no bound.
  const double frames = seconds * round::BingoConst::Timeline_frames_per_second + 1000.0;
  constexpr double kMostFrames = 9.0e18;
  return frames < kMostFrames ? static_cast<long long>(frames) : static_cast<long long>(kMostFrames);
}

// One run of a log on the round: each input applied once the round reaches the state its record
// stands in, the end taken as the claim has it. Where a record leaves an input's tick open, the
// input comes delays[k] ticks after the first it could (the k-th such input; at once when absent).
class RoundReplayer::Playback {
 public:
  Playback(RoundReplayer& replayer, const ReplayCase& round, const std::vector<int>& delays)
      : replayer_(replayer), m_(replayer.manager_), round_(round), ops_(round.operations), delays_(delays) {
    planInputs();
    planAddTimeSlack();
    heldFrame_ = toFrame(m_.GameData().RoundLength());
  }

  // Each input on the step the log pins it to, then the end as the claim has it.
  void runPinned(const std::vector<int>& ticks) {
    pinned_ = true;
    const long long bound = replayer_.stepLimit_;
    for (; next_ < inputs_.size() && !m_.ResultsDelivered(); ++next_) {
      const long long step = ticks[next_];
      while (m_.StepsRun() < step && m_.StepsRun() < bound && !m_.ResultsDelivered())
        m_.TickFrames(kFrame, static_cast<int>(step - m_.StepsRun()), std::numeric_limits<int>::max());
      if (m_.ResultsDelivered()) break;  // the replay's log lacks this input: the comparison names it
      std::string refused = replayer_.apply(ops_[inputs_[next_]]);
      if (!refused.empty()) {
        replayer_.refused_ = Refusal{inputs_[next_], std::move(refused)};
        return;
      }
    }
    next_ = inputs_.size();
    while (m_.StepsRun() < bound && !m_.ResultsDelivered()) {
      if (isPlaying(m_.MainStatus())) takeEndWhenDue();
      runQuietFrames(bound - m_.StepsRun());
    }
  }

  void run() {
    const long long bound = replayer_.stepLimit_;
    for (long long t = 0; t < bound && !m_.ResultsDelivered();) {
      if (isPlaying(m_.MainStatus())) {
        if (!applyDueInputs()) return;
        takeEndWhenDue();
      }
      t += runQuietFrames(bound - t);
    }
  }

 private:
  static int toFrame(float elapsedSeconds) {
    return round::BingoConst::FloorToInt(elapsedSeconds *
                                         static_cast<float>(round::BingoConst::Timeline_frames_per_second));
  }

  // The inputs in log order, the outcomes logged before each, and the ball logged right after it.
  void planInputs() {
    for (std::size_t k = 0; k < ops_.size(); ++k) {
      const Op op = opOf(ops_[k]);
      if (isInput(op)) {
        std::size_t need = loggedOutcomes_;
        // A buff end just before a skill use of the same frame follows from that use.
        if (op == Op::Opration_UseSkill && k > 0 && opOf(ops_[k - 1]) == Op::Opration_BuffEnd &&
            ops_[k - 1][0] == ops_[k][0] && need > 0)
          --need;
        inputs_.push_back(k);
        needed_.push_back(need);
        nextBallFrame_.push_back(
            k + 1 < ops_.size() && opOf(ops_[k + 1]) == Op::Opration_SpawBall ? ops_[k + 1][0] : kNoFrame);
      } else if (op == Op::Opration_SpawBall || op == Op::Opration_BuffEnd) {
        ++loggedOutcomes_;
      } else if (op == Op::Opration_GameEnd) {
        hasEnd_ = true;
      }
    }
    endFrame_ = hasEnd_ ? ops_.back()[0] : 0;
    lastFrame_ = ops_.empty() ? 0 : ops_.back()[0];
  }

  // How far past its own frame an input waits for the outcomes logged before it. An add-time
  // record's frame is on the raised clock, and the factor depends on the level the slot reaches
  // meanwhile: it waits until the un-raised clock is past any raise the skill could make.
  void planAddTimeSlack() {
    const round::ServerSkillCfg* skill = m_.GameData().GameCfg().choose_config.GetSkillByType(
        static_cast<int>(round::BingoSkillType::Skill_AddGameTime));
    if (!skill) return;
    for (const auto& level : skill->config) {
      long long frames = static_cast<long long>(
          std::ceil(std::max(0.0f, level.factor) * round::BingoConst::Timeline_frames_per_second));
      addTimeSlack_ = std::max(addTimeSlack_, frames + 1);
    }
  }

  // Counts the outcome records the replay has produced since the last count.
  void countProduced() {
    const auto& recs = m_.Timeline().WriteData();
    for (; scanned_ < recs.size(); ++scanned_) produced_ += isOutcomeBeforeEnd(opOf(recs[scanned_]));
  }

  // Whether a use record is of a slot that holds the add-time skill.
  bool isAddTimeUse(const TimelineRecord& rec) const {
    const auto& slots = m_.Skills().Slots();
    return opOf(rec) == Op::Opration_UseSkill && rec[2] >= 1 && rec[2] <= static_cast<int>(slots.size()) &&
           slots[static_cast<std::size_t>(rec[2] - 1)].current_skill_type ==
               static_cast<int>(round::BingoSkillType::Skill_AddGameTime);
  }
  const round::BingoSkillCfgItem* slotLevel(const TimelineRecord& rec) const {
    return m_.Skills().Slots()[static_cast<std::size_t>(rec[2] - 1)].current_level_skill;
  }

  // The frame an input would be recorded with if it were applied now. An add-time skill raises
  // the clock by its level's factor before its use is recorded, so its record carries the frame of
  // the raised clock; an uncharged add-time slot is not due at all.
  int frameIfAppliedNow(const TimelineRecord& rec, bool addTime) const {
    if (!addTime) return m_.Timeline().CurrentFrame();
    const round::BingoSkillCfgItem* level = slotLevel(rec);
    if (!level) return kNoFrame;
    float raised = m_.GameTimer() + level->factor;
    return toFrame(m_.GameData().RoundLength() - raised);
  }

  // The frame of the next ball if an add-time use were applied now, while the clock stands at 0:
  // the ball comes when the running countdown ends, on the raised clock.
  int ballFrameIfAppliedNow(float factor) const {
    float clock = m_.GameTimer() + factor;
    float fill = m_.Spawner().ActiveBallFillAmount();
    const float cd = m_.Spawner().SpawnCDTime();
    for (long long k = 0; k < replayer_.frameBound_; ++k) {
      clock -= kFrame;
      fill -= kFrame / cd;
      if (clock <= 0) break;
      if (fill <= 0) return toFrame(m_.GameData().RoundLength() - clock);
    }
    return kNoFrame;
  }

  // The frame of an input's record one tick from now, on the clock raised by an add-time use's
  // factor (0 for other inputs).
  int raisedFrameNextTick(float factor) const {
    float clock = m_.GameTimer() - kFrame;
    return toFrame(m_.GameData().RoundLength() - (clock + factor));
  }

  // The ticks left in this stretch of the clock at 0: its last ball's countdown runs out.
  int heldLimit() const {
    const float step = kFrame / m_.Spawner().SpawnCDTime();
    return heldTicks_ + static_cast<int>(std::max(0.0f, m_.Spawner().ActiveBallFillAmount()) / step) + 2;
  }

  // Whether the owner (an input, or the end) whose tick is open waits on: its delay (in ticks from
  // the stretch's start while the clock stands at 0, else from the first tick it could come)
  // has not yet passed.
  bool heldBack(std::size_t owner, bool heldStretch) {
    auto& open = replayer_.ambiguous_;
    if (waitingInput_ != owner) {
      waitingInput_ = owner;
      waited_ = 0;
      open.push_back(OpenTick{heldStretch ? heldLimit() : 1, heldStretch && lastHeldStretch_ == stretch_});
      lastHeldStretch_ = heldStretch ? stretch_ : -1;
    }
    const int ticks = heldStretch ? heldTicks_ : waited_;
    const std::size_t k = open.size() - 1;
    return k < delays_.size() && ticks < delays_[k];
  }

  // The end may have come a few ticks later on the same frame, like an input: while the clock
  // stands at 0, and when the next tick's clock still falls on the end's frame.
  bool endHeldBack() {
    if (pinned_) return endWaitsForItsClaim();
    const int frame = m_.Timeline().CurrentFrame();
    if (frame == heldFrame_) return heldBack(inputs_.size(), true);
    if (frame != endFrame_) return false;
    return toFrame(m_.GameData().RoundLength() - (m_.GameTimer() - kFrame)) == endFrame_ &&
           heldBack(inputs_.size(), false);
  }

  // With the inputs pinned, the end alone may have come on either of two ticks of its frame: it
  // waits for the second when the claimed time bonus is what the clock gives there, not here.
  bool endWaitsForItsClaim() const {
    if (!round_.claimed || !round_.claimed->score) return false;
    if (m_.Score().TimerScore() == round_.claimed->score->time_score) return false;
    return toFrame(m_.GameData().RoundLength() - (m_.GameTimer() - kFrame)) == endFrame_;
  }

  // Whether the next input waits this tick for its frame, for the outcomes logged before it, or for
  // the state it was made in. Past its frame (of the un-raised clock) it is applied whatever it
  // waits for, and the round then tells whether it takes it.
  bool inputWaits(const TimelineRecord& rec, bool addTime) {
    const bool overdue = static_cast<long long>(m_.Timeline().CurrentFrame()) >
                         static_cast<long long>(rec[0]) + (addTime ? addTimeSlack_ : 0);
    if (frameIfAppliedNow(rec, addTime) < rec[0] && !overdue) return true;
    if (produced_ < needed_[next_]) countProduced();
    if (produced_ < needed_[next_] && !overdue) return true;
    return !replayer_.ready(rec);
  }

  // Whether the next input, due now, may still have come a few ticks later with the same record:
  // while the clock stands at 0 (or is about to), and when the clock (raised, for an add-time use)
  // comes out on the same frame one tick later. An add-time use that a ball follows while the
  // clock stands at 0 is pinned by that ball.
  bool inputHeldBack(const TimelineRecord& rec, bool addTime) {
    const round::BingoSkillCfgItem* level = addTime ? slotLevel(rec) : nullptr;
    if (m_.Timeline().CurrentFrame() == heldFrame_) {
      if (level && nextBallFrame_[next_] != kNoFrame)
        return ballFrameIfAppliedNow(level->factor) > nextBallFrame_[next_];
      return heldBack(next_, true);
    }
    return m_.MainStatus() == BingoGameStatus::Playing &&
           raisedFrameNextTick(level ? level->factor : 0.0f) == rec[0] && heldBack(next_, false);
  }

  // Applies the inputs due this tick; false when the round refuses one (the replay stops there).
  bool applyDueInputs() {
    while (next_ < inputs_.size()) {
      const TimelineRecord& rec = ops_[inputs_[next_]];
      const bool addTime = isAddTimeUse(rec);
      if (inputWaits(rec, addTime) || inputHeldBack(rec, addTime)) break;
      std::string refused = replayer_.apply(rec);
      if (!refused.empty()) {
        replayer_.refused_ = Refusal{inputs_[next_], std::move(refused)};
        return false;
      }
      ++next_;
      if (!isPlaying(m_.MainStatus())) break;
    }
    return true;
  }

  // After the last input: the end as the log has it, once the outcomes logged before it are in (up
  // to one frame past its own); a log without an end is the player's exit after its last record.
  void takeEndWhenDue() {
    if (endTaken_ || next_ != inputs_.size() || !isPlaying(m_.MainStatus())) return;
    const int frame = m_.Timeline().CurrentFrame();
    if (hasEnd_) {
      countProduced();
      if (frame >= endFrame_ && (produced_ >= loggedOutcomes_ || frame > endFrame_) && !endHeldBack()) {
        replayer_.endAsClaimed(round_);
        endTaken_ = true;
      }
    } else if (!m_.Skills().IsChoosingNumbers()) {
      countProduced();
      if (produced_ >= loggedOutcomes_ ||
          static_cast<long long>(frame) > static_cast<long long>(lastFrame_) + 1) {
        m_.GameEndNow();
        endTaken_ = true;
      }
    }
  }

  // The log frame up to which nothing needs looking at: the next input's, the end's.
  int lookAgainAt() const {
    if (next_ < inputs_.size()) {
      const TimelineRecord& rec = ops_[inputs_[next_]];
      if (!isAddTimeUse(rec)) return rec[0];
      // Due by the frame of the raised clock, which runs the level's factor ahead of the frame
      // (give or take the rounding of a frame): look at it every frame from a little before.
      // An uncharged slot waits for energy, which comes with a record or an input.
      if (m_.Timeline().CurrentFrame() == heldFrame_) return std::numeric_limits<int>::min();
      long long from = static_cast<long long>(rec[0]) + addTimeSlack_ + 1;
      if (const round::BingoSkillCfgItem* level = slotLevel(rec)) {
        from = std::min(from, static_cast<long long>(rec[0]) +
                                  static_cast<long long>(std::floor(
                                      level->factor *
                                      static_cast<float>(round::BingoConst::Timeline_frames_per_second))) -
                                  3);
      }
      return static_cast<int>(
          std::clamp<long long>(from, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (endTaken_) return std::numeric_limits<int>::max();
    if (hasEnd_) return endFrame_;
    return lastFrame_ > std::numeric_limits<int>::max() - 2 ? lastFrame_ : lastFrame_ + 2;
  }

  // Runs frames until something needs looking at (see TickFrames), at most left; gives the frames run.
  int runQuietFrames(long long left) {
    const bool held =
        m_.MainStatus() == BingoGameStatus::Playing && m_.Timeline().CurrentFrame() == heldFrame_;
    const int ran = m_.TickFrames(
        kFrame, static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max())), lookAgainAt());
    if (waitingInput_ == next_) waited_ += ran;
    heldTicks_ = held ? heldTicks_ + ran : 0;
    if (!held) ++stretch_;
    return ran;
  }

  static constexpr int kNoFrame = std::numeric_limits<int>::min();

  RoundReplayer& replayer_;
  round::BingoManager& m_;
  const ReplayCase& round_;
  const std::vector<TimelineRecord>& ops_;
  const std::vector<int>& delays_;
  // The plan of the log.
  std::vector<std::size_t> inputs_;  // log indexes of the inputs
  std::vector<std::size_t> needed_;  // outcome records that stand before each input
  std::vector<int> nextBallFrame_;   // the frame of the ball logged right after each input, if one is
  std::size_t loggedOutcomes_ = 0;
  bool hasEnd_ = false;
  int endFrame_ = 0;
  int lastFrame_ = 0;
  long long addTimeSlack_ = 0;
  int heldFrame_ = 0;  // the frame of the clock at 0, which the last frames before 0 may share
  // Where the run stands.
  bool pinned_ = false;   // the log gives every input's step
  std::size_t next_ = 0;  // the next input
  bool endTaken_ = false;
  std::size_t produced_ = 0;  // outcome records the replay has produced so far, counted as they come
  std::size_t scanned_ = 0;
  std::size_t waitingInput_ = std::numeric_limits<std::size_t>::max();  // the input whose tick is open
  int waited_ = 0;                                                      // frames it has waited
  int heldTicks_ = 0;      // frames run so far on the frame of the clock at 0
  long long stretch_ = 0;  // counts the stretches of the clock at 0
  long long lastHeldStretch_ = -1;
};

void RoundReplayer::play(const ReplayCase& r, const std::vector<int>& delays) {
  Playback playback(*this, r, delays);
  if (r.input_ticks) {
    playback.runPinned(*r.input_ticks);
  } else {
    playback.run();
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

  // Every record, inputs included, in order: same operation, argument and frame (give or take one).
  const std::vector<TimelineRecord>& logged = r.operations;
  const std::vector<TimelineRecord>& replayed = manager_.Timeline().WriteData();
  const std::size_t common = std::min(logged.size(), replayed.size());
  for (std::size_t i = 0; i < common; ++i) {
    const TimelineRecord& a = logged[i];
    const TimelineRecord& b = replayed[i];
    // Frames come from the log and may be any int: compare them without overflow.
    if (a[1] != b[1] || a[2] != b[2] || std::llabs(static_cast<long long>(a[0]) - b[0]) > 1)
      return differ("operations[" + std::to_string(i) + "]", recordJson(a), recordJson(b));
  }
  if (logged.size() > common)
    return differ("operations[" + std::to_string(common) + "]", recordJson(logged[common]), "null");
  // An unfinished log has no end to pair with the replay's own.
  const bool logHasEnd = !logged.empty() && opOf(logged.back()) == Op::Opration_GameEnd;
  if (replayed.size() > common &&
      !(replayed.size() == common + 1 && opOf(replayed.back()) == Op::Opration_GameEnd && !logHasEnd))
    return differ("operations[" + std::to_string(common) + "]", "null", recordJson(replayed[common]));

  if (r.claimed) {
    const round::BingoToLuaGameData& got = manager_.ResultRecord();
    if (const auto& s = r.claimed->score) {
      for (const auto& field : round::kScoreFields) {
        if ((*s).*field.member != got.score.*field.member) {
          return differ("score." + std::string(field.key), std::to_string((*s).*field.member),
                        std::to_string(got.score.*field.member));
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
      for (const auto& field : round::kAchieveEventFields) {
        if ((*e).*field.member != got.events.*field.member) {
          return differ("achieve.events." + std::string(field.key), std::to_string((*e).*field.member),
                        std::to_string(got.events.*field.member));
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
