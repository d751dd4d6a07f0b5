/*
 * Forwards a row's draw request and child taps to callbacks, and registers the row cell classes
 * under the names that screen descriptions use.
 */
#include "ui/table_view_cells.h"

#include "engine/motion/kind_builder.h"

namespace bingo::ui {

void ScriptTableViewCell::Display() {
  // The function is copied first, so a script that replaces or clears displayFunc while it runs
  // doesn't destroy the callable being executed.
  if (auto display = displayFunc) display(tag_name);
}

bool ScriptTableViewCell::AddChildClick(const std::string& path,
                                        engine::ui::TableViewCellChildTap::Callback callback) {
  return engine::ui::TableViewCellChildTap::attach<TableViewCellChildClickEvent>(*this, path,
                                                                                 std::move(callback));
}

namespace {

template <class... Cells>
void registerCells() {
  (engine::motion::KindBuilder<Cells>(Cells::kTypeName).registerKind(), ...);
}

}  // namespace

void registerTableCellKinds() {
  engine::motion::KindBuilder<TableViewCellChildClickEvent>("TableViewCellChildClickEvent").registerKind();
  // A new cell class has to be listed here to be registered. RecoredTopCell registers as
  // "RecoredTopCell", although its reuse identifier is "RecoredTop".
  registerCells<BRCellEliteBenefits, BRCellMessage, BRCellStream, BingoCell, BingoSlotsCell, NewMissionCell,
                PlayChipsBCCell, PlayChipsCell, PlayMoneyBCCell, PlayMoneyCell, PlayPrivilegeCell,
                PlaySection, PrivilegeCell, RankCell, RecoredCell, RecoredRank, RecoredRewardCell,
                RecoredSection, RecoredTopCell, RefreshCell, RewardBigCell, RewardCell, TaskCell>();
}

}  // namespace bingo::ui
