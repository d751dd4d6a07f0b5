#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/table_view.h"

namespace bingo::ui {

// Taps on a child of a table cell: reports the cell's reuse identifier and the child's path
// (press and release do nothing).
class TableViewCellChildClickEvent final : public engine::ui::TableViewCellChildTap {};

// The base of the scripted screens' table cells: a row is drawn by a script function, which a
// cell calls with its tag when asked to show its row. The row's script table rides along.
class ScriptTableViewCell : public engine::ui::TableViewCell {
 public:
  std::shared_ptr<void> luaTable;  // the script table of the row, held for the scripts
  std::function<void(const std::string& tagName)> displayFunc;
  std::string tag_name;

  std::string_view ReuseIdentifier() const { return reuseIdentifier(); }
  int rowNumber() const { return row(); }
  // Calls the display function with the tag, when there is one.
  void Display();
  void SetHighlighted() {}
  void SetSelected() {}
  // Taps on the child at `path` call `callback(reuse identifier, path)`; false without such a child.
  bool AddChildClick(const std::string& path, engine::ui::TableViewCellChildTap::Callback callback);
};

// The kinds of cells. Each is reused by its type name, except RecoredTopCell.
class BRCellEliteBenefits final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "BRCellEliteBenefits";
  std::string_view reuseIdentifier() const override { return "BRCellEliteBenefits"; }
};
class BRCellMessage final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "BRCellMessage";
  std::string_view reuseIdentifier() const override { return "BRCellMessage"; }
};
class BRCellStream final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "BRCellStream";
  std::string_view reuseIdentifier() const override { return "BRCellStream"; }
};
class BingoCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "BingoCell";
  std::string_view reuseIdentifier() const override { return "BingoCell"; }
};
class BingoSlotsCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "BingoSlotsCell";
  std::string_view reuseIdentifier() const override { return "BingoSlotsCell"; }
};
class NewMissionCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "NewMissionCell";
  std::string_view reuseIdentifier() const override { return "NewMissionCell"; }
};
class PlayChipsBCCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "PlayChipsBCCell";
  std::string_view reuseIdentifier() const override { return "PlayChipsBCCell"; }
};
class PlayChipsCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "PlayChipsCell";
  std::string_view reuseIdentifier() const override { return "PlayChipsCell"; }
};
class PlayMoneyBCCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "PlayMoneyBCCell";
  std::string_view reuseIdentifier() const override { return "PlayMoneyBCCell"; }
};
class PlayMoneyCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "PlayMoneyCell";
  std::string_view reuseIdentifier() const override { return "PlayMoneyCell"; }
};
class PlayPrivilegeCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "PlayPrivilegeCell";
  std::string_view reuseIdentifier() const override { return "PlayPrivilegeCell"; }
};
class PlaySection final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "PlaySection";
  std::string_view reuseIdentifier() const override { return "PlaySection"; }
};
class PrivilegeCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "PrivilegeCell";
  std::string_view reuseIdentifier() const override { return "PrivilegeCell"; }
};
class RankCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RankCell";
  std::string_view reuseIdentifier() const override { return "RankCell"; }
};
class RecoredCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RecoredCell";
  std::string_view reuseIdentifier() const override { return "RecoredCell"; }
};
class RecoredRank final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RecoredRank";
  std::string_view reuseIdentifier() const override { return "RecoredRank"; }
};
class RecoredRewardCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RecoredRewardCell";
  std::string_view reuseIdentifier() const override { return "RecoredRewardCell"; }
};
class RecoredSection final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RecoredSection";
  std::string_view reuseIdentifier() const override { return "RecoredSection"; }
};
class RecoredTopCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RecoredTopCell";
  std::string_view reuseIdentifier() const override { return "RecoredTop"; }
};
class RefreshCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RefreshCell";
  std::string_view reuseIdentifier() const override { return "RefreshCell"; }
};
class RewardBigCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RewardBigCell";
  std::string_view reuseIdentifier() const override { return "RewardBigCell"; }
};
class RewardCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "RewardCell";
  std::string_view reuseIdentifier() const override { return "RewardCell"; }
};
class TaskCell final : public ScriptTableViewCell {
 public:
  static constexpr const char* kTypeName = "TaskCell";
  std::string_view reuseIdentifier() const override { return "TaskCell"; }
};

// Makes the cell kinds known to screen descriptions.
void registerTableCellKinds();

}  // namespace bingo::ui
