#pragma once

#include <string>
#include <string_view>

namespace bingo::round {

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
