/*
 * Compares the stored choice with the object's type as text, so "2" matches type 2 but "02" would
 * not.
 */
#include "ui/ui_skin.h"

#include <string>

#include "data/game_data.h"
#include "data/local_data_tool.h"
#include "engine/scene_object.h"

namespace bingo::ui {

void UISkin::awake() {
  const std::string chosen =
      data::LocalDataTool::Plain().GetString(std::string(kPreferencePrefix) + data::GameData::UserID(), "0");
  object().setActive(chosen == std::to_string(festival_spin_type));
}

}  // namespace bingo::ui
