#pragma once

#include <string>
#include <string_view>

namespace bingo::round {

// What the round asks the scripts, and the script panels it opens.
class RoundScripts {
 public:
  virtual ~RoundScripts() = default;
  // Whether the player is in the B group of an A/B test ("bot_1014", "auto_bingo", ...).
  virtual bool IsBCGroup(std::string_view key) = 0;
  // Whether a ball whose number is already daubed is skipped.
  virtual bool IsIgnoreUsedNumber() = 0;
  // The rounds the player has finished.
  virtual int PlayerGameEndCount() = 0;
  // The pause and in-round how-to-play panels, with the seconds left in the round.
  virtual void OpenPausePanel(int secondsLeft) = 0;
  virtual void OpenHowToPlayInGame(int secondsLeft) = 0;
  // The score panel, with the result record's JSON text.
  virtual void OpenScorePanel(std::string_view resultJson) = 0;
};

// A round without scripts: in no group, nothing skipped, no finished rounds, no panels.
class NoRoundScripts final : public RoundScripts {
 public:
  bool IsBCGroup(std::string_view) override { return false; }
  bool IsIgnoreUsedNumber() override { return false; }
  int PlayerGameEndCount() override { return 0; }
  void OpenPausePanel(int) override {}
  void OpenHowToPlayInGame(int) override {}
  void OpenScorePanel(std::string_view) override {}
};

// The game server's clock, in whole seconds.
class ServerClock {
 public:
  virtual ~ServerClock() = default;
  virtual long long GetServerTime() = 0;
};

// Where the round's log lines go (debug lines and lines of every build). Headless runs that
// read no log give none, and the round then builds no log text at all.
class RoundLog {
 public:
  virtual ~RoundLog() = default;
  virtual void Debug(std::string_view line) = 0;
  virtual void Always(std::string_view line) = 0;
};

// The player data that the round reads and writes.
class RoundStore {
 public:
  virtual ~RoundStore() = default;
  // The result cache of the running round (written during play).
  virtual void SaveGameCache(std::string_view json) = 0;
  // Debug builds only: the debug preference that makes every tap count as a fresh ball.
  virtual bool DebugDaubAlwaysPerfect() = 0;
  // The app's version code, reported with the action log.
  virtual std::string VersionCode() = 0;
};

}  // namespace bingo::round
