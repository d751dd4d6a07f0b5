#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/recycling_view.h"
#include "engine/ui/ui_event.h"

namespace bingo::engine::ui {

class TableView;

// A row of a table view. Cells of one reuse identifier are interchangeable: a cell that
// scrolls out waits for the next row of its identifier. Kinds of cells derive from this one
// and name their identifier; a plain cell takes it from its `reuseIdentifier` setting.
// A tap on the cell (not on a child that takes taps itself) selects its row; a press
// highlights it.
class TableViewCell : public Component, public PointerEventTarget {
 public:
  virtual std::string_view reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
  // The row it shows now; -1 while it waits for reuse.
  int row() const { return row_; }
  TableView* tableView() const { return table_.get(); }

  // Called when the press state or the selection changes; nothing by default.
  virtual void setHighlighted(bool /*on*/) {}
  virtual void setSelected(bool /*on*/) {}

  // Both carry the row.
  UiEvent<int>& didSelect() { return didSelect_; }
  UiEvent<int>& didHighlight() { return didHighlight_; }

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 private:
  friend class TableView;
  std::string reuseIdentifier_;
  int row_ = -1;
  WeakRef<TableView> table_;
  UiEvent<int> didSelect_;
  UiEvent<int> didHighlight_;
};

// Takes taps on one child of a cell and reports the cell's reuse identifier and the child's
// path inside the cell, so that one handler serves the buttons of every row of a kind.
class TableViewCellChildTap : public Component, public PointerEventTarget {
 public:
  using Callback = std::function<void(const std::string& reuseIdentifier, const std::string& path)>;

  std::string reuseIdentifier;
  std::string path;
  Callback callback;

  bool handlesPointerEvent(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

  // Gives the child of `cell` at `path` a tap component of type T (when it has none) and fills
  // it in; false when the cell has no such child.
  template <class T = TableViewCellChildTap>
  static bool attach(TableViewCell& cell, const std::string& path, Callback callback) {
    SceneObject* child = cell.object().find(path);
    if (!child) return false;
    T* tap = child->getComponent<T>();
    if (!tap) tap = child->addComponent<T>();
    tap->reuseIdentifier = std::string(cell.reuseIdentifier());
    tap->path = path;
    tap->callback = std::move(callback);
    return true;
  }
};

// What a table view shows: the number of rows, the height of each (optional: `rowHeight` for
// every row without it) and the cell of a row, usually taken with dequeueReusableCell and
// filled in.
struct TableViewSource {
  std::function<int(TableView&)> numberOfRows;
  std::function<float(TableView&, int row)> heightOfRow;
  std::function<TableViewCell*(TableView&, int row)> cellForRow;
};

// A recycling vertical table of rows of varying heights and kinds of cells. Row positions are
// computed once per reloadData; scrolling then shows rows with no allocation once the pools
// hold a cell of every kind in view.
class TableView : public RecyclingView {
 public:
  void setSource(TableViewSource source);
  // Reads the row count and heights again and shows the rows; the offset stays (held inside
  // the new ends).
  void reloadData();
  int numberOfRows() const { return static_cast<int>(starts_.empty() ? 0 : starts_.size() - 1); }

  // A cell of a reuse identifier: one that scrolled out, else a new copy of the template of
  // that identifier. Null when no template has it.
  TableViewCell* dequeueReusableCell(std::string_view reuseIdentifier);
  // The shown cell of a row, or null.
  TableViewCell* cellAt(int row) const;
  // Scrolls so that a row starts at the top (as far as the ends allow).
  void scrollToRow(int row);

  std::vector<SceneObject*> cellTemplates() const;
  void setCellTemplates(const std::vector<SceneObject*>& templates);
  float rowHeight() const { return rowHeight_; }
  void setRowHeight(float height);

  // A tap on a row's cell, with its row.
  UiEvent<int>& onCellSelected() { return onCellSelected_; }

 protected:
  void start() override;

  bool vertical() const override { return true; }
  int rowCount() const override { return numberOfRows(); }
  double rowStart(int index) const override;
  double rowExtent(int index) const override;
  int rowAt(double distance) const override;
  double maxOffset(double viewLength) const override;
  SceneObject* provideRow(int index) override;
  void rowPlaced(SceneObject& row, int index) override;
  void rowReleased(SceneObject& row) override;

 private:
  friend class TableViewCell;
  SceneObject* templateFor(std::string_view reuseIdentifier) const;

  TableViewSource source_;
  std::vector<WeakRef<TableViewCell>> templates_;
  std::vector<double> starts_;  // row i spans starts_[i] .. starts_[i + 1]
  float rowHeight_ = 100.0f;
  bool started_ = false;
  UiEvent<int> onCellSelected_;
};

}  // namespace bingo::engine::ui
