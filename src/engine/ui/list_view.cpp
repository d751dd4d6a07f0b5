/*
 * Maps item indices to offsets along one axis for the recycling base to scroll by: row i starts at
 * i * stride(), and rowAt() is the inverse. Until init() or start() sets started_, the layout
 * setters only store their values; after that they go through relayout(). Each rowsRefreshed()
 * updates nearest_, which dragEnded() hands to snapTo() when snapping is on, and update() then
 * advances that glide. While quiet_ is set, nearest_ still changes but raises no event.
 */
#include "engine/ui/list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace bingo::engine::ui {

namespace {
constexpr double kDefaultItemSize = 100.0;
}

std::vector<SceneObject*> ListView::itemTemplates() const {
  std::vector<SceneObject*> out;
  for (const auto& t : templates_) {
    if (RectTransform* r = t.get()) out.push_back(&r->object());
  }
  return out;
}

void ListView::setItemTemplates(const std::vector<SceneObject*>& templates) {
  templates_.clear();
  for (SceneObject* t : templates) {
    // A null object or one without a RectTransform is dropped, since templates are held through
    // their rectangles.
    if (auto* r = t ? t->getComponent<RectTransform>() : nullptr) templates_.emplace_back(r);
  }
  relayout();
}

SceneObject* ListView::templateNamed(std::string_view name) const {
  for (const auto& t : templates_) {
    RectTransform* r = t.get();
    if (r && (name.empty() || r->object().name() == name)) return &r->object();
  }
  return nullptr;
}

double ListView::extent() const {
  if (itemSize_ > 0.0f) return itemSize_;
  RectTransform* first = templates_.empty() ? nullptr : templates_.front().get();
  if (!first) return kDefaultItemSize;
  Rect r = first->rect();
  double size = vertical_ ? r.height : r.width;
  // A template less than 1 unit long falls back to 100.
  return size >= 1.0 ? size : kDefaultItemSize;
}

double ListView::stride() const {
  // The floor of 1 keeps the divisions by stride() away from zero.
  return std::max(1.0, extent() + spacing_);
}

int ListView::rowAt(double distance) const {
  // Floor, not truncation, gives rows before the first their own index: with a stride of 110, 250
  // is row 2 and -1 is row -1.
  double i = std::floor(distance / stride());
  // Clamped before the cast because converting an out-of-range double to int is undefined.
  return static_cast<int>(std::clamp(i, -2.0e9, 2.0e9));
}

double ListView::maxOffset(double viewLength) const {
  if (count_ <= 0) return 0.0;
  if (snap_) return static_cast<double>(count_ - 1) * stride();
  // The last item has no spacing after it: 5 items of 100, spacing 10, padding 20 and a view of
  // 300 give 550 - 10 + 40 - 300 = 280.
  return static_cast<double>(count_) * stride() - spacing_ + 2.0 * padding_ - viewLength;
}

double ListView::leadingInset(double viewLength) const {
  // A view of 300 and items of 100 give an inset of 100, so offset i * stride() centres item i.
  return snap_ ? (viewLength - extent()) * 0.5 : padding_;
}

int ListView::clampIndex(int index) const {
  if (count_ == kUnbounded) return index;
  // An empty list yields 0, so callers that must tell it apart test count_ themselves.
  return std::clamp(index, 0, std::max(0, count_ - 1));
}

void ListView::init(int count, ItemProvider provider) {
  provider_ = std::move(provider);
  count_ = count < 0 ? kUnbounded : count;
  snapping_ = false;
  setOffsetRaw(0.0);
  started_ = true;
  quiet_ = true;
  reprovideRows();
  quiet_ = false;
}

void ListView::setItemCount(int count, bool resetPosition) {
  count_ = count < 0 ? kUnbounded : count;
  if (!started_) return;
  if (resetPosition) {
    snapping_ = false;
    setOffsetRaw(0.0);
  }
  quiet_ = resetPosition;
  relayout();
  quiet_ = false;
}

void ListView::relayout() {
  if (!started_) return;
  setScrollOffset(scrollOffset());
}

SceneObject* ListView::newItem(std::string_view templateName) {
  SceneObject* source = templateNamed(templateName);
  if (!source) return nullptr;
  // Keyed by the template's own name, so an empty name and the first template's name share one
  // pool.
  return takeFromPool(poolFor(source->name(), source));
}

SceneObject* ListView::provideRow(int index) {
  if (provider_) return provider_(*this, index);
  return newItem();
}

void ListView::rowPlaced(SceneObject& row, int index) {
  auto* item = row.getComponent<ListViewItem>();
  if (!item) {
    item = row.addComponent<ListViewItem>();
    item->list_ = WeakRef<ListView>(this);
  }
  item->index_ = index;
}

ListViewItem* ListView::itemAt(int index) const {
  SceneObject* o = objectAt(index);
  return o ? o->getComponent<ListViewItem>() : nullptr;
}

void ListView::refreshShown() {
  if (started_) reprovideRows();
}

void ListView::announceNearest(bool quiet) {
  int nearest =
      clampIndex(static_cast<int>(std::clamp(std::round(scrollOffset() / stride()), -2.0e9, 2.0e9)));
  if (count_ == 0) nearest = -1;
  if (nearest == nearest_) return;
  nearest_ = nearest;
  if (!quiet) onNearestChanged_.invoke(nearest);
}

void ListView::rowsRefreshed() {
  if (started_) announceNearest(quiet_);
}

void ListView::moveTo(int index) {
  snapping_ = false;
  stopCoasting();
  setScrollOffset(static_cast<double>(clampIndex(index)) * stride());
}

void ListView::snapTo(int index) {
  if (count_ == 0) return;
  stopCoasting();
  snapTarget_ = clampIndex(index);
  snapFrom_ = scrollOffset();
  // The offset may be held short of the item's own, yet onSnapFinished still carries snapTarget_.
  snapTo_ = clampOffset(static_cast<double>(snapTarget_) * stride());
  snapElapsed_ = 0.0f;
  snapping_ = true;
  if (snapTime_ <= 0.0f || snapFrom_ == snapTo_) {
    // Cleared before the event, so a handler can start another glide that stays running.
    snapping_ = false;
    setScrollOffset(snapTo_);
    onSnapFinished_.invoke(snapTarget_);
  }
}

void ListView::dragBegan() {
  snapping_ = false;
}

void ListView::dragEnded() {
  if (snap_ && count_ != 0) snapTo(nearest_);
}

void ListView::start() {
  if (started_) return;
  started_ = true;
  quiet_ = true;
  reprovideRows();
  quiet_ = false;
}

void ListView::update() {
  RecyclingView::update();
  if (!snapping_ || dragging()) return;
  snapElapsed_ += world().time().unscaledDeltaTime();
  float t = std::min(1.0f, snapElapsed_ / snapTime_);
  // Halfway through the time, 1 - 0.5^3 = 0.875 of the distance is covered.
  double eased = 1.0 - std::pow(1.0 - static_cast<double>(t), 3.0);  // out-cubic: quick, then settling
  if (t >= 1.0f) {
    snapping_ = false;
    setScrollOffset(snapTo_);
    onSnapFinished_.invoke(snapTarget_);
    return;
  }
  setScrollOffset(snapFrom_ + (snapTo_ - snapFrom_) * eased);
}

void ListView::setVertical(bool on) {
  vertical_ = on;
  relayout();
}
void ListView::setItemSize(float size) {
  itemSize_ = std::isfinite(size) && size > 0.0f ? size : 0.0f;
  relayout();
}
void ListView::setSpacing(float spacing) {
  spacing_ = std::isfinite(spacing) ? std::max(0.0f, spacing) : 0.0f;
  relayout();
}
void ListView::setPadding(float padding) {
  padding_ = std::isfinite(padding) ? std::max(0.0f, padding) : 0.0f;
  relayout();
}
void ListView::setSnap(bool on) {
  snap_ = on;
  relayout();
}
void ListView::setSnapTime(float seconds) {
  snapTime_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

}  // namespace bingo::engine::ui
