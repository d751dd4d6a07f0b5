#pragma once

#include <string>
#include <string_view>

#include "round/round_ports.h"

namespace bingo::app {

// The player data as the round engine sees it: the result cache, the debug daub choice and the
// version code.
class GameDataRoundStore final : public round::RoundStore {
 public:
  void SaveGameCache(std::string_view json) override;
  // Debug builds only: the preference "gffpz_unbrcg" + the user id reading "true".
  bool DebugDaubAlwaysPerfect() override;
  std::string VersionCode() override;
};

}  // namespace bingo::app
