/*
 * Lays out a scrolling table from a source's row count and heights, and reports taps on its cells.
 * reloadData fills starts_, a list of running row starts, and the geometry queries answer from
 * that list alone. Cells come through provideRow, where the source usually calls
 * dequeueReusableCell; rowPlaced and rowReleased then keep each cell's row number current. Clicks
 * depend on that number, with -1 for a cell that shows no row.
 */
#include "engine/ui/table_view.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace bingo::engine::ui {

namespace {
// Row counts beyond this are held to it: positions of ten million rows still fit in memory.
constexpr int kMaxRows = 10'000'000;
}  // namespace

bool TableViewCell::handlesPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Click;
}

void TableViewCell::onPointerEvent(PointerEventKind kind, PointerEventData&) {
  switch (kind) {
    case PointerEventKind::Down:
      setHighlighted(true);
      didHighlight_.invoke(row_);
      break;
    case PointerEventKind::Up:
      setHighlighted(false);
      break;
    case PointerEventKind::Click:
      // A cell waiting for reuse has row -1, so there is nothing to select.
      if (row_ < 0) break;
      setSelected(true);
      didSelect_.invoke(row_);
      if (TableView* table = table_.get()) table->onCellSelected_.invoke(row_);
      break;
    default:
      break;
  }
}

void TableViewCellChildTap::onPointerEvent(PointerEventKind kind, PointerEventData&) {
  if (kind != PointerEventKind::Click || !callback) return;
  auto copy = callback;  // the callback may replace itself
  copy(reuseIdentifier, path);
}

void TableView::setSource(TableViewSource source) {
  source_ = std::move(source);
  // Before the first load the source is only stored; start() or an explicit reloadData reads it.
  if (started_) reloadData();
}

void TableView::reloadData() {
  int count = source_.numberOfRows ? source_.numberOfRows(*this) : 0;
  count = std::clamp(count, 0, kMaxRows);
  // One entry more than there are rows: heights 50, 80 and 100 give 0, 50, 130, 230, so a row ends
  // where the next entry starts and the last entry is the total length.
  starts_.assign(static_cast<std::size_t>(count) + 1, 0.0);
  double at = 0.0;
  for (int i = 0; i < count; ++i) {
    float h = source_.heightOfRow ? source_.heightOfRow(*this, i) : rowHeight_;
    // A NaN, infinite or negative height counts as zero; otherwise the starts would no longer be
    // in ascending order, which the binary search in rowAt needs.
    if (!std::isfinite(h) || h < 0.0f) h = 0.0f;
    starts_[static_cast<std::size_t>(i)] = at;
    at += h;
  }
  starts_[static_cast<std::size_t>(count)] = at;
  started_ = true;
  // The cells shown may now be of other kinds: all are asked for again.
  setOffsetRaw(clampOffset(scrollOffset()));
  reprovideRows();
}

double TableView::rowStart(int index) const {
  if (starts_.empty()) return 0.0;
  // An index equal to the row count is valid and yields the end of the last row.
  auto i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(starts_.size()) - 1));
  return starts_[i];
}

double TableView::rowExtent(int index) const {
  int n = numberOfRows();
  if (index < 0 || index >= n) return 0.0;
  return starts_[static_cast<std::size_t>(index) + 1] - starts_[static_cast<std::size_t>(index)];
}

// With starts 0, 50, 130, 230 a distance of 60 finds 130 as the first later start, so the row is
// 1. Distances outside the table give the first or last row. Where zero heights make rows share a
// start, the last of them wins.
int TableView::rowAt(double distance) const {
  int n = numberOfRows();
  if (n == 0) return 0;
  // The last row that starts at or before the distance.
  auto it = std::upper_bound(starts_.begin(), starts_.end() - 1, distance);
  int row = static_cast<int>(it - starts_.begin()) - 1;
  return std::clamp(row, 0, n - 1);
}

double TableView::maxOffset(double viewLength) const {
  return starts_.empty() ? 0.0 : starts_.back() - viewLength;
}

SceneObject* TableView::templateFor(std::string_view reuseIdentifier) const {
  for (const auto& t : templates_) {
    TableViewCell* cell = t.get();
    if (cell && cell->reuseIdentifier() == reuseIdentifier) return &cell->object();
  }
  return nullptr;
}

TableViewCell* TableView::dequeueReusableCell(std::string_view reuseIdentifier) {
  SceneObject* source = templateFor(reuseIdentifier);
  if (!source) {
    logLine(LogLevel::Warning, "table view '" + object().name() +
                                   "': no cell template for the reuse identifier '" +
                                   std::string(reuseIdentifier) + "'");
    return nullptr;
  }
  SceneObject* made = takeFromPool(poolFor(reuseIdentifier, source));
  return made ? made->getComponent<TableViewCell>() : nullptr;
}

TableViewCell* TableView::cellAt(int row) const {
  SceneObject* o = objectAt(row);
  return o ? o->getComponent<TableViewCell>() : nullptr;
}

void TableView::scrollToRow(int row) {
  stopCoasting();
  setScrollOffset(rowStart(row));
}

SceneObject* TableView::provideRow(int index) {
  if (!source_.cellForRow) return nullptr;
  TableViewCell* cell = source_.cellForRow(*this, index);
  return cell ? &cell->object() : nullptr;
}

void TableView::rowPlaced(SceneObject& row, int index) {
  if (auto* cell = row.getComponent<TableViewCell>()) {
    // A cell reused by the same table keeps its reference; only a new one or one from another
    // table gets it rebuilt.
    if (!cell->table_.refersTo(this)) cell->table_ = WeakRef<TableView>(this);
    cell->row_ = index;
  }
}

void TableView::rowReleased(SceneObject& row) {
  if (auto* cell = row.getComponent<TableViewCell>()) cell->row_ = -1;
}

std::vector<SceneObject*> TableView::cellTemplates() const {
  std::vector<SceneObject*> out;
  for (const auto& t : templates_) {
    if (TableViewCell* c = t.get()) out.push_back(&c->object());
  }
  return out;
}

void TableView::setCellTemplates(const std::vector<SceneObject*>& templates) {
  // Objects without a cell component are dropped. If two templates share an identifier,
  // templateFor picks the earlier one.
  templates_.clear();
  for (SceneObject* t : templates) {
    if (auto* cell = t ? t->getComponent<TableViewCell>() : nullptr) templates_.emplace_back(cell);
  }
}

void TableView::setRowHeight(float height) {
  // The new height shows at the next reloadData, because starts_ holds sums already made.
  rowHeight_ = std::isfinite(height) && height > 0.0f ? height : 100.0f;
}

void TableView::start() {
  if (!started_) reloadData();
}

}  // namespace bingo::engine::ui
