/*
 * Builds a repeatable round for the tests: helper functions make the card, the ball queue and the
 * JSON configuration, and recording fakes stand in for the screen, the server clock and the store.
 * RoundTest wires the fakes into one BingoManager; a test calls Start, then ToPlaying, then ticks
 * frames and taps numbers. What the round did is read back from the manager or from the lists and
 * counters in the fakes. These are not cleared by a second Start in the same test, so their counts
 * run on.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/round_script_bridge.h"
#include "foundation/game_tool.h"
#include "foundation/sound_res_name.h"
#include "round/bingo_manager.h"
#include "tests/support/recording_script_layer.h"

namespace bingo::round::testing {

// Goes through the game's own encoder, so the fixture keeps no second copy of the format.
inline std::string Base64Of(const std::vector<int>& numbers) {
  return BingoDataManger::IntArrToParamString(numbers);
}

// The test card: cell c holds (c / 5) * 15 + c % 5 + 1, so column B holds 1..5, I 16..20, ...
inline int CardNumber(int cell) {
  // The integer division comes first and picks the column: cell 12 gives 12 / 5 * 15 + 2 + 1 = 33,
  // and cell 24 gives 64.
  return cell / 5 * 15 + cell % 5 + 1;
}

inline std::vector<int> Card() {
  std::vector<int> card;
  for (int c = 0; c < 25; ++c) card.push_back(CardNumber(c));
  return card;
}

// A ball order that calls the given numbers first, then the rest of 1..75 in order.
inline std::vector<int> QueueStartingWith(const std::vector<int>& first) {
  std::vector<int> q = first;
  for (int n = 1; n <= 75; ++n) {
    bool used = false;
    for (int f : first) used |= f == n;
    if (!used) q.push_back(n);
  }
  // Changes nothing when the given numbers are distinct and within 1..75. A repeated number makes
  // the list too long and drops balls from the end: {1, 1} yields 76 entries and loses ball 75.
  q.resize(75);
  return q;
}

// A game configuration with three levels (upgrade 0, 30, 60) for each of the five skills.
inline std::string GameCfg(int bingoScore = 1000, const std::string& extraSkills = "") {
  // Each argument is a comma-separated list with one entry per level. At least three entries are
  // needed, because the loop below reads indexes 0 to 2 unchecked.
  auto levels = [](const char* effects, const char* times, const char* pauses) {
    std::string out = "[";
    const int upgrades[3] = {0, 30, 60};
    std::vector<std::string> e, t, p;
    auto split = [](const char* s, std::vector<std::string>& v) {
      std::string cur;
      for (const char* c = s;; ++c) {
        // The terminating zero counts as a separator too, so the last piece is stored before the
        // loop breaks: "1.5,2,2.5" gives three pieces.
        if (*c == ',' || *c == 0) {
          v.push_back(cur);
          cur.clear();
          if (!*c) break;
        } else {
          cur += *c;
        }
      }
    };
    split(effects, e);
    split(times, t);
    split(pauses, p);
    for (int i = 0; i < 3; ++i) {
      if (i) out += ",";
      // The pieces are pasted in as raw text, so they become JSON numbers exactly as written.
      out += "{\"upgrade\":" + std::to_string(upgrades[i]) + ",\"effect\":" + e[static_cast<std::size_t>(i)] +
             ",\"time\":" + t[static_cast<std::size_t>(i)] + ",\"pause\":" + p[static_cast<std::size_t>(i)] +
             "}";
    }
    return out + "]";
  };
  // extraSkills lands directly behind the last skill object, so a non-empty value has to begin
  // with a comma.
  std::string skills = "[{\"type\":1,\"config\":" + levels("1.5,2,2.5", "8,8,8", "0,0,0") +
                       "},{\"type\":2,\"config\":" + levels("3,3,3", "0,0,0", "10,10,10") +
                       "},{\"type\":3,\"config\":" + levels("2,2,2", "0,0,0", "10,10,10") +
                       "},{\"type\":4,\"config\":" + levels("2,2,2", "8,8,8", "0,0,0") +
                       "},{\"type\":5,\"config\":" + levels("10,10,10", "0,0,0", "0,0,0") + "}" +
                       extraSkills + "]";
  return "{\"choose_config\":{\"id\":7,\"add_score\":[2,10,6,3,6],\"skill_config\":" + skills +
         ",\"bingo_score\":" + std::to_string(bingoScore) + "},\"all_configs\":[1,2]}";
}

// Records what the round shows that the tests look at.
class FakeView : public BingoRoundView {
 public:
  void ShowRoundScreen(bool shown) override { screenShown = shown; }
  void PlaySound(std::string_view name) override { sounds.emplace_back(name); }
  void PlayCellHit(int index, std::string_view clip) override {
    hits.push_back(std::to_string(index) + ":" + std::string(clip));
  }
  void PlayCellPenalty(int index) override { penalties.push_back(index); }
  void OpenTimesUpDialog(std::string_view, std::string_view) override { ++timesUpDialogs; }
  void ShowCustomSelect(bool open, int selected, int max, float, int) override {
    customOpen = open;
    customSelected = selected;
    customMax = max;
  }
  void PlayCue(std::string_view cue, float value) override {
    // The value is cut to a whole number, so a change of -10 is stored as "score_change:-10".
    // Clock cues are left out, which lets a test compare the list's size before and after a step.
    if (cue != "clock") cues.push_back(std::string(cue) + ":" + std::to_string(static_cast<int>(value)));
  }
  int count(const std::vector<std::string>& list, const std::string& what) const {
    int n = 0;
    for (const auto& s : list) n += s == what;
    return n;
  }

  bool screenShown = false;
  std::vector<std::string> sounds;
  std::vector<std::string> hits;
  std::vector<int> penalties;
  std::vector<std::string> cues;
  int timesUpDialogs = 0;
  bool customOpen = false;
  int customSelected = 0;
  int customMax = 0;
};

class FakeClock : public ServerClock {
 public:
  // Stands still while frames tick; it moves only when a test sets now.
  long long GetServerTime() override { return now; }
  long long now = 1'750'000'000;
};

class FakeStore : public RoundStore {
 public:
  void SaveGameCache(std::string_view json) override {
    // Only the latest save is kept; saves tells how many there were.
    cache = std::string(json);
    ++saves;
  }
  bool DebugDaubAlwaysPerfect() override { return false; }
  std::string VersionCode() override { return "48"; }
  std::string cache;
  int saves = 0;
};

// A round with a fake world around it, ticked at 30 frames per second.
class RoundTest : public ::testing::Test {
 protected:
  // Not exact in binary, so summed ages drift slightly: 45 frames give 1.4999999 s, just under a
  // 1.5 s limit.
  static constexpr float kFrame = 1.0f / 30.0f;

  RoundTest()
      : manager(RoundPorts{.scripts = &bridge,
                           .clock = &clock,
                           .view = &view,
                           .store = &store,
                           .contentDir = BINGO_CONTENT_DIR}) {}

  RoundSetupResult Start(const std::vector<int>& queue, const std::vector<int>& skills = {1, 2},
                         const std::string& room = "", const std::string& cfg = GameCfg()) {
    return manager.InitGame(cfg, Base64Of(queue), Base64Of(Card()), Base64Of(skills),
                            Base64Of({3, 4, 5, 16, 17, 18}), room);
  }
  // Ticks until play starts (the first ball is called on the first playing frame).
  void ToPlaying() {
    // Gives up silently after 200 frames, about 6.7 s.
    for (int i = 0; i < 200 && manager.MainStatus() != BingoGameStatus::Playing; ++i) manager.tick(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) manager.tick(kFrame);
  }
  void UntilDelivered(int limit = 10000) {
    for (int i = 0; i < limit && !manager.ResultsDelivered(); ++i) manager.tick(kFrame);
  }
  bool TapNumber(int number) { return manager.TapCell(manager.Grid().CellOfNumber(number)); }
  std::vector<TimelineRecord> Records() const { return manager.Timeline().WriteData(); }
  std::vector<TimelineRecord> RecordsOf(OprationType op) const {
    std::vector<TimelineRecord> out;
    for (const auto& r : Records()) {
      // Field 1 of a record holds the operation type; matches keep their timeline order.
      if (r[1] == static_cast<int>(op)) out.push_back(r);
    }
    return out;
  }

  // The scripts the round asks, through the client's bridge to the script layer.
  bingo::testing::RecordingScriptLayer scripts;
  app::RoundScriptBridge bridge{&scripts};
  FakeClock clock;
  FakeView view;
  FakeStore store;
  // Declared last because it is built with pointers to the members above: they exist before it and
  // are destroyed after it.
  BingoManager manager;
};

}  // namespace bingo::round::testing
