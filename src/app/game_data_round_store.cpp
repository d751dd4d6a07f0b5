/*
 * Passes the round engine's storage calls on to the static player data and constants, keeping no
 * state of its own.
 */
#include "app/game_data_round_store.h"

#include "data/const_string.h"
#include "data/constants_tool.h"
#include "data/game_data.h"
#include "data/local_data_tool.h"

namespace bingo::app {

using data::ConstantsTool;
using data::ConstString;
using data::GameData;
using data::LocalDataTool;

void GameDataRoundStore::SaveGameCache(std::string_view json) {
  GameData::SetBingoGameCache(json);
}

bool GameDataRoundStore::DebugDaubAlwaysPerfect() {
  if (!ConstantsTool::IsDebuger) return false;
  // The user id is part of the key, so the choice is kept per user; a missing entry counts as
  // "false".
  return LocalDataTool::Plain().GetString(std::string(ConstString::debug_daub_key) + GameData::UserID(),
                                          "false") == "true";
}

std::string GameDataRoundStore::VersionCode() {
  return ConstantsTool::GetVersionCode();
}

}  // namespace bingo::app
