/*
 * Plays a recorded round again on a round manager and judges whether the log and the claimed
 * result agree with what comes out. Verify checks the operation codes, parses the texts and sets
 * up the game; play then feeds in the logged inputs at their frames while the game makes its own
 * outcome records, and compare sets those beside the logged ones. A round refused before compare
 * gets only a reason. The manager, clock and scripts live on from round to round, so Verify has to
 * reset them before each InitGame.
 */
#include "tools/replay/round_replayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include "foundation/json_tool.h"

namespace bingo::tools {

using round::BingoGameStatus;
using round::TimelineRecord;

namespace {

constexpr int kMaxTicks = 200000;  // far beyond any round: a log that never lets its round end
constexpr std::size_t kMaxCachedConfigs = 256;

// What the replay feeds in through apply: cell taps (1, 7), a skill use (2), a bingo press (3), a
// memory pick (4) and unpick (9).
bool isInput(int op) {
  return op == 1 || op == 2 || op == 3 || op == 4 || op == 7 || op == 9;
}
// What the game produces by itself and compare checks, 8 being the end of the round. With isInput
// this covers the codes 1 to 9 that Verify lets through, without overlap.
bool isOutcome(int op) {
  return op == 5 || op == 6 || op == 8;
}
// SkillPause counts as playing, so inputs are still fed in while it lasts.
bool isPlaying(BingoGameStatus s) {
  return s == BingoGameStatus::Playing || s == BingoGameStatus::SkillPause;
}

std::string recordJson(const TimelineRecord& r) {
  return "[" + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "]";
}

// Walks the outcome records of a log in order.
class OutcomeCursor {
 public:
  // Keeps a reference, so the records must outlive the cursor. at_ rests on an outcome record or
  // at the end, which skip restores after each move.
  explicit OutcomeCursor(const std::vector<TimelineRecord>& records) : records_(records) { skip(); }
  bool done() const { return at_ >= records_.size(); }
  std::size_t index() const { return at_; }
  // Valid only while done() is false.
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

// Answers the game's script calls from the case being replayed, so the round sees the groups and
// switch it was recorded with. An unknown group is answered with false, an unknown call with an
// empty list.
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

// The manager is wired to this object's own scripts_ and clock_, so what Verify and endAsClaimed
// store there is what the round sees.
RoundReplayer::RoundReplayer() : manager_(round::RoundPorts{.scripts = &scripts_, .clock = &clock_}) {}

// Parsed configs are cached under their full text, so rounds that share a config parse it once. A
// text that fails to parse is not cached.
std::optional<round::RoundInputs> RoundReplayer::inputsOf(const ReplayCase& r, std::string& error) {
  auto cached = configs_.find(r.gameCfg);
  if (cached == configs_.end()) {
    auto parsed = round::BingoDataManger::ParseGameCfg(r.gameCfg, error);
    if (!parsed) return std::nullopt;
    // The cache is emptied whole when a 257th distinct config arrives, and before the insert, so
    // that cached points to a live entry.
    if (configs_.size() >= kMaxCachedConfigs) configs_.clear();
    cached = configs_.emplace(r.gameCfg, std::move(parsed)).first;
  }
  return round::BingoDataManger::ParseInputs(cached->second, r.queue, r.chessboard, r.skill, r.memory_skill,
                                             r.room_extra_cfg, error);
}

// The early returns set only the reason and leave kind at its default; compare alone sets Match or
// Mismatch.
ReplayVerdict RoundReplayer::Verify(const ReplayCase& r) {
  ReplayVerdict verdict;
  for (std::size_t i = 0; i < r.operations.size(); ++i) {
    int op = r.operations[i][1];
    if (op < 1 || op > 9) {
      verdict.reason =
          "operations[" + std::to_string(i) + "] has the unknown operation code " + std::to_string(op);
      return verdict;
    }
    // play and compare look for the end at the last record only, which holds because an 8 anywhere
    // else is refused here.
    if (op == 8 && i + 1 != r.operations.size()) {
      verdict.reason = "operations[" + std::to_string(i) + "] ends the round before the log's last record";
      return verdict;
    }
  }
  std::string error;
  auto inputs = inputsOf(r, error);
  if (!inputs) {
    verdict.reason = error;
    return verdict;
  }
  // All of this comes before InitGame, since the manager still carries the last round: new answers
  // go in, remembered ones are dropped and the clock returns to 0.
  scripts_.groups = r.groups;
  scripts_.ignoreUsedNumber = r.ignore_used_number;
  manager_.GameData().ForgetGroupAnswers();
  clock_.now = 0;
  round::RoundSetupResult setup = manager_.InitGame(std::move(*inputs));
  if (!setup.ok()) {
    verdict.reason = setup.error;
    return verdict;
  }
  play(r);
  if (!manager_.ResultsDelivered()) {
    verdict.reason = "the round did not end within " + std::to_string(kMaxTicks) + " frames";
    return verdict;
  }
  return compare(r);
}

// Returns whether the input was taken. play moves on either way, so a refused input can show only
// through the outcomes and result that compare looks at.
bool RoundReplayer::apply(const TimelineRecord& rec) {
  const int arg = rec[2];
  switch (rec[1]) {
    case 1:
    case 7:
      return manager_.TapCell(manager_.Grid().CellOfNumber(arg));
    case 2:
      // Slots count from 1 in the log and from 0 in the game. The test keeps an arg of 0 from
      // becoming slot -1.
      return arg >= 1 && manager_.UseSkillSlot(arg - 1);
    case 3:
      manager_.PressBingo();
      return true;
    case 4:
    case 9: {
      const auto& picked = manager_.MemorySelect().list_selected_numbers;
      // Pick and unpick are the same tap, so the current list decides which one it would be. With
      // 12 already picked, a 4 for 12 is refused and a 9 for 12 goes through.
      bool isPicked = std::find(picked.begin(), picked.end(), arg) != picked.end();
      if (isPicked != (rec[1] == 9)) return false;  // a pick of a picked number, an unpick of an open one
      return manager_.TapMemoryNumber(arg);
    }
    default:
      return false;
  }
}

// Chooses how to end a round whose log has reached its end record. The claimed close type decides;
// with 0, or no claim, the state of the game does: a full card with a bingo is claimed, a clock
// that has run out is left to finish, and otherwise the round is ended at once.
void RoundReplayer::endAsClaimed(const ReplayCase& r) {
  int claimed = r.claimed && r.claimed->events ? r.claimed->events->room_close_type : 0;
  const bool cardFull = manager_.Grid().GetUnactiveNumberAmount() == 0;
  if (claimed == 3 || (claimed == 0 && cardFull && manager_.Grid().HasBingo())) {
    manager_.PressBingo();
  } else if (claimed == 2 || claimed == 4 || (claimed == 0 && manager_.GameTimer() <= 0)) {
    if (claimed == 2 && manager_.GameTimer() > 0) {
      // Time over with time on the clock: the wall-clock limit passed in a pause, then the dialog.
      manager_.OnClickPauseBtn();
      // The order counts: the clock jumps only after the pause has begun, and one tick lets the
      // manager notice it before the dialog is confirmed.
      clock_.now = manager_.FinalTimer();
      manager_.tick(kFrame);
      manager_.ConfirmTimesUp();
    }
    // Otherwise the round plays on until it ends by itself.
  } else {
    manager_.GameEndNow();
  }
}

// Works in two passes. The first lists the inputs and how many outcomes stand before each. The
// second runs the game and applies each input once its frame has come and those outcomes have
// appeared, so that a tap logged after a ball or buff end isn't replayed ahead of it. When the
// inputs are used up it ends the round, then ticks until the results are delivered.
void RoundReplayer::play(const ReplayCase& r) {
  const auto& ops = r.operations;
  std::vector<std::size_t> inputs;
  std::vector<std::size_t> needed;  // outcome records (5, 6) that stand before each input
  std::size_t loggedOutcomes = 0;
  bool hasEnd = false;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    int op = ops[k][1];
    if (isInput(op)) {
      // With outcomes 5 and 6 logged before a skill use in the frame of the 6, the count is 2 but
      // need becomes 1. Waiting for both would hold back the very use that brings the second.
      std::size_t need = loggedOutcomes;
      // A buff end just before a skill use of the same frame follows from that use.
      if (op == 2 && k > 0 && ops[k - 1][1] == 6 && ops[k - 1][0] == ops[k][0] && need > 0) --need;
      inputs.push_back(k);
      needed.push_back(need);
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
  // scanned remembers how far the timeline has been read, so each record is counted once however
  // often this is called.
  auto countProduced = [&] {
    const auto& recs = manager_.Timeline().WriteData();
    for (; scanned < recs.size(); ++scanned) produced += recs[scanned][1] == 5 || recs[scanned][1] == 6;
  };

  // The frame an input would be recorded with if it were applied now. An add-time skill raises
  // the clock before its use is recorded, so its record carries the frame of the raised clock.
  auto frameIfAppliedNow = [&](const TimelineRecord& rec) {
    // The slot number comes from the log and is checked before it is used as an index; one out of
    // range falls back to the current frame.
    if (rec[1] == 2 && rec[2] >= 1 && rec[2] <= static_cast<int>(manager_.Skills().Slots().size())) {
      const round::BingoSkillCfgItem* level =
          manager_.Skills().Slots()[static_cast<std::size_t>(rec[2] - 1)].current_level_skill;
      if (level && level->type == static_cast<int>(round::BingoSkillType::Skill_AddGameTime)) {
        // With a round of 120 s, 50 s left and a factor of 10, the clock is raised to 60 s, so the
        // use is recorded at 60 s elapsed and not at 70.
        float raised = manager_.GameTimer() + level->factor;
        float elapsed = manager_.GameData().RoundLength() - raised;
        return round::BingoConst::FloorToInt(
            elapsed * static_cast<float>(round::BingoConst::Timeline_frames_per_second));
      }
    }
    return manager_.Timeline().CurrentFrame();
  };

  // t grows by the number of frames TickFrames reports, not by one per pass.
  for (int t = 0; t < kMaxTicks && !manager_.ResultsDelivered();) {
    if (isPlaying(manager_.MainStatus())) {
      // Several inputs may share a frame, so the loop goes on until one is not yet due.
      while (next < inputs.size()) {
        const TimelineRecord& rec = ops[inputs[next]];
        int frame = frameIfAppliedNow(rec);
        if (frame < rec[0]) break;
        // Example: an input of frame 50 that needs 3 outcomes when 2 exist waits through frame 50
        // and is applied at frame 51.
        if (produced < needed[next]) countProduced();
        // An outcome still missing one frame after the input's own frame no longer holds it back.
        if (produced < needed[next] && frame <= rec[0]) break;
        apply(rec);
        ++next;
        // An input can itself end the round; those after it must not be fed to a finished game.
        if (!isPlaying(manager_.MainStatus())) break;
      }
      if (!endTaken && next == inputs.size() && isPlaying(manager_.MainStatus())) {
        int frame = manager_.Timeline().CurrentFrame();
        if (hasEnd) {
          if (frame >= endFrame) {
            endAsClaimed(r);
            endTaken = true;
          }
        } else if (!manager_.Skills().IsChoosingNumbers()) {
          countProduced();
          // A log without an end record is closed once its outcomes have all appeared, or at
          // lastFrame + 2 if some never do. The sum is made in long long because lastFrame may be
          // the largest int.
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
      // An add-time use is due by the frame of the raised clock: look at it every frame.
      until = frameIfAppliedNow(rec) == manager_.Timeline().CurrentFrame() ? rec[0]
                                                                           : std::numeric_limits<int>::min();
    } else if (!endTaken) {
      // For a lastFrame of 100 this is 102, the first frame that passes the lastFrame + 1 test
      // above. Close to the int limit the addition is skipped so that it can't overflow.
      until =
          hasEnd ? endFrame : (lastFrame > std::numeric_limits<int>::max() - 2 ? lastFrame : lastFrame + 2);
    }
    t += manager_.TickFrames(kFrame, kMaxTicks - t, until);
  }
}

// Checks outcome records first, then score, grid and events, and returns at the first difference,
// so later ones are not reported.
ReplayVerdict RoundReplayer::compare(const ReplayCase& r) const {
  ReplayVerdict v;
  v.result_json = manager_.ResultJson();
  auto differ = [&](std::string path, std::string claimed, std::string replayed) {
    v.kind = ReplayVerdict::Kind::Mismatch;
    // Built before the next line moves the strings away.
    v.reason = path + ": claimed " + claimed + ", replayed " + replayed;
    v.first_difference = ReplayDifference{std::move(path), std::move(claimed), std::move(replayed)};
    return v;
  };

  const bool logHasEnd = !r.operations.empty() && r.operations.back()[1] == 8;
  OutcomeCursor logged(r.operations);
  OutcomeCursor replayed(manager_.Timeline().WriteData());
  while (!logged.done() && !replayed.done()) {
    // Code and argument must be equal but frames may be one apart: a logged [100,5,12] agrees with
    // a replayed [101,5,12] and not with [102,5,12].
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
    // The log ran out first, so the path names the index just past its last record and the claimed
    // side is null.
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
        // A claimed 40 against a replayed 38 reads "score.daub_score: claimed 40, replayed 38".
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
        // Runs to the longer list and fills the shorter with null, so a difference in length is
        // found too: 1,2 against 1,2,3 differs at index 2.
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
          std::string ca = i < a.size() ? std::to_string(a[i]) : "null";
          std::string cb = i < b.size() ? std::to_string(b[i]) : "null";
          if (ca != cb) return differ(std::string("grid.") + key + "[" + std::to_string(i) + "]", ca, cb);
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

// result_json and the two sides of the difference are JSON already and go in unquoted; only the
// reason and path need quoting.
std::string ReplayVerdict::ToJson() const {
  // Indexed by the value of kind, so the names must stay in the order of the enum.
  static constexpr const char* kNames[] = {"match", "mismatch", "invalid"};
  std::string out = "{\"result\":";
  out += result_json.empty() ? "null" : result_json;
  out += ",\"verdict\":\"";
  out += kNames[static_cast<int>(kind)];
  out += "\",\"reason\":" + foundation::JsonTool::Quote(reason) + ",\"first_difference\":";
  if (first_difference) {
    out += "{\"path\":" + foundation::JsonTool::Quote(first_difference->path) +
           ",\"claimed\":" + first_difference->claimed + ",\"replayed\":" + first_difference->replayed + "}";
  } else {
    out += "null";
  }
  out += "}";
  return out;
}

}  // namespace bingo::tools
