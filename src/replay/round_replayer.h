#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "replay/json_tree_reader.h"
#include "round/bingo_manager.h"

namespace bingo::replay {

// The A/B answers the recorded round ran with.
struct ReplayGroups {
  bool bot = false;
  bool auto_bingo = false;
  bool leak = false;
};

// The result record the client reported; each part only when it was given.
struct ClaimedResult {
  std::optional<round::BingoToLuaScore> score;
  std::optional<round::BingoToLuaGrid> grid;
  std::optional<round::BingoAchieveEvents> events;
};

// One recorded round.
struct ReplayCase {
  std::string gameCfg, queue, chessboard, skill, memory_skill, room_extra_cfg;
  std::vector<round::TimelineRecord> operations;
  ReplayGroups groups;
  bool ignore_used_number = false;
  std::optional<ClaimedResult> claimed;
};

struct ReplayDifference {
  std::string path;
  std::string claimed;   // JSON text of the claimed value ("null" for none)
  std::string replayed;  // JSON text of the replayed value
};

struct ReplayVerdict {
  enum class Kind { Match, Mismatch, Invalid };
  Kind kind = Kind::Invalid;
  std::string reason;
  std::optional<ReplayDifference> first_difference;
  std::string result_json;  // the replayed result record; empty for an invalid round

  // {"result":...,"verdict":...,"reason":...,"first_difference":...}
  std::string ToJson() const;
  // The same text, appended to out.
  void AppendJson(std::string& out) const;
};

// Re-runs recorded rounds headlessly on the round engine and says whether the claimed result is
// what the log produces. One replayer serves any number of rounds, one after another.
class RoundReplayer {
 public:
  static constexpr float kFrame = 1.0f / 30.0f;

  RoundReplayer();
  ReplayVerdict Verify(const ReplayCase& round);
  // The round as the last verification left it.
  const round::BingoManager& Round() const { return manager_; }

 private:
  // The answers the recorded round ran with; no panels.
  class Scripts final : public round::RoundScripts {
   public:
    bool IsBCGroup(std::string_view key) override;
    bool IsIgnoreUsedNumber() override { return ignoreUsedNumber; }
    int PlayerGameEndCount() override { return 0; }
    void OpenPausePanel(int) override {}
    void OpenHowToPlayInGame(int) override {}
    void OpenScorePanel(std::string_view) override {}
    ReplayGroups groups;
    bool ignoreUsedNumber = false;
  };
  class Clock final : public round::ServerClock {
   public:
    long long GetServerTime() override { return now; }
    long long now = 0;
  };

  std::optional<round::RoundInputs> inputsOf(const ReplayCase& round, std::string& error);
  long long frameBound(const ReplayCase& round) const;
  ReplayVerdict replayOnce(const ReplayCase& round, const std::vector<int>& delays);
  class Playback;
  // Plays the log; the k-th input whose tick its record leaves open comes delays[k] ticks after
  // the first it could (at once when absent).
  void play(const ReplayCase& round, const std::vector<int>& delays);
  // Whether the round's state lets the input come now; else it waits for the state to move on.
  bool ready(const round::TimelineRecord& record) const;
  // Applies an input; why the round refused it, or empty.
  std::string apply(const round::TimelineRecord& record);
  void endAsClaimed(const ReplayCase& round);
  ReplayVerdict compare(const ReplayCase& round) const;

  struct Refusal {
    std::size_t index;
    std::string why;
  };
  std::optional<Refusal> refused_;
  // An input (or the end) of the last replay whose tick its record leaves open.
  struct OpenTick {
    int limit;             // the largest delay it may have
    bool followsPrevious;  // it follows the previous one in the same stretch of the clock at 0
  };
  std::vector<OpenTick> ambiguous_;
  long long frameBound_ = 0;  // the frames the last replay could run
  std::size_t progress_ = 0;  // the log index at which the last replay first differed
  long long distance_ = 0;    // how far its score lies from the claimed one
  Scripts scripts_;
  Clock clock_;
  round::BingoManager manager_;
  // Parsed game configurations by their text: rounds of one batch share a few tunings.
  std::unordered_map<std::string, round::SharedGameCfg> configs_;
  JsonTreeReader treeReader_;
};

}  // namespace bingo::replay
