#include "engine/ui/recycling_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/screen_node.h"
#include "engine/world.h"

namespace bingo::engine::ui {

RectTransform* RecyclingView::content() const {
  if (RectTransform* c = content_.get()) return c;
  return object().getComponent<RectTransform>();
}

SceneObject* RecyclingView::shownObject(std::size_t i) const {
  RectTransform* r = i < shown_.size() ? shown_[i].rect.get() : nullptr;
  return r ? &r->object() : nullptr;
}

SceneObject* RecyclingView::objectAt(int index) const {
  auto it =
      std::lower_bound(shown_.begin(), shown_.end(), index, [](const Row& r, int i) { return r.index < i; });
  if (it == shown_.end() || it->index != index) return nullptr;
  RectTransform* r = it->rect.get();
  return r ? &r->object() : nullptr;
}

std::size_t RecyclingView::pooledCount() const {
  std::size_t n = 0;
  for (const Pool& p : pools_) {
    for (const auto& f : p.free) n += f.get() ? 1 : 0;
  }
  return n;
}

double RecyclingView::viewLength() {
  RectTransform* r = object().getComponent<RectTransform>();
  if (!r) return 0.0;
  Rect rect = r->rect();
  return vertical() ? rect.height : rect.width;
}

double RecyclingView::clampOffset(double offset) {
  if (!std::isfinite(offset)) return offset_;
  if (rowCount() == kUnbounded) return offset;
  double hi = std::max(0.0, maxOffset(viewLength()));
  return std::clamp(offset, 0.0, hi);
}

void RecyclingView::setScrollOffset(double offset) {
  offset_ = clampOffset(offset);
  refreshRows();
}

int RecyclingView::poolFor(std::string_view key, SceneObject* source) {
  for (std::size_t i = 0; i < pools_.size(); ++i) {
    if (pools_[i].key == key) {
      if (source && !pools_[i].source.get())
        pools_[i].source = WeakRef<RectTransform>(source->getComponent<RectTransform>());
      return static_cast<int>(i);
    }
  }
  Pool p;
  p.key = std::string(key);
  if (source) p.source = WeakRef<RectTransform>(source->getComponent<RectTransform>());
  pools_.push_back(std::move(p));
  return static_cast<int>(pools_.size() - 1);
}

SceneObject* RecyclingView::poolSource(int pool) const {
  if (pool < 0 || static_cast<std::size_t>(pool) >= pools_.size()) return nullptr;
  RectTransform* r = pools_[static_cast<std::size_t>(pool)].source.get();
  return r ? &r->object() : nullptr;
}

void RecyclingView::prepare(RectTransform& rect) const {
  // Rows are placed from the leading edge along the axis; across it they keep the template's
  // own anchors and size.
  Vec2 amin = rect.anchorMin(), amax = rect.anchorMax(), pivot = rect.pivot();
  if (vertical()) {
    rect.setAnchors({amin.x, 1.0f}, {amax.x, 1.0f});
    rect.setPivot({pivot.x, 1.0f});
  } else {
    rect.setAnchors({0.0f, amin.y}, {0.0f, amax.y});
    rect.setPivot({0.0f, pivot.y});
  }
}

SceneObject* RecyclingView::takeFromPool(int pool) {
  if (pool < 0 || static_cast<std::size_t>(pool) >= pools_.size()) return nullptr;
  Pool& p = pools_[static_cast<std::size_t>(pool)];
  while (!p.free.empty()) {
    RectTransform* r = p.free.back().get();
    p.free.pop_back();
    if (!r || r->destroyPending()) continue;
    if (!r->object().activeSelf()) r->object().setActive(true);
    return &r->object();
  }
  RectTransform* source = p.source.get();
  RectTransform* parent = content();
  if (!source || !parent) return nullptr;
  SceneObject* clone = cloneObject(source->object(), &parent->object());
  if (!clone) return nullptr;
  auto* rect = clone->getComponent<RectTransform>();
  if (!rect) {
    world().destroy(clone);
    return nullptr;
  }
  prepare(*rect);
  clone->setActive(true);
  // Entries of objects gone are dropped here, so that the list stays as long as the pools.
  made_.erase(std::remove_if(made_.begin(), made_.end(), [](const auto& m) { return !m.first.get(); }),
              made_.end());
  made_.emplace_back(WeakRef<RectTransform>(rect), pool);
  return clone;
}

int RecyclingView::poolOf(const SceneObject& object) const {
  for (const auto& [rect, pool] : made_) {
    RectTransform* r = rect.get();
    if (r && &r->object() == &object) return pool;
  }
  return -1;
}

void RecyclingView::release(Row& row) {
  RectTransform* r = row.rect.get();
  if (!r || r->destroyPending()) return;
  rowReleased(r->object());
  if (row.pool < 0) {
    world().destroy(&r->object());
    return;
  }
  pools_[static_cast<std::size_t>(row.pool)].free.push_back(row.rect);
}

// Rows left in the pools after a refresh are switched off; the ones reused in the same refresh
// never were, which spares a disable and enable of every widget on them.
void RecyclingView::parkFreeRows() {
  for (Pool& p : pools_) {
    for (const auto& f : p.free) {
      RectTransform* r = f.get();
      if (r && r->object().activeSelf()) r->object().setActive(false);
    }
  }
}

void RecyclingView::place(RectTransform& rect, int index, double length) {
  const double lead = leadingInset(length) + rowStart(index) - offset_;
  const auto extent = static_cast<float>(rowExtent(index));
  Vec2 pos = rect.anchoredPosition();
  Vec2 size = rect.sizeDelta();
  if (vertical()) {
    rect.setAnchoredPosition({pos.x, static_cast<float>(-lead)});
    rect.setSizeDelta({size.x, extent});
  } else {
    rect.setAnchoredPosition({static_cast<float>(lead), pos.y});
    rect.setSizeDelta({extent, size.y});
  }
}

void RecyclingView::refreshRows() {
  if (refreshing_) return;  // a provider that scrolls the list is not followed into itself
  refreshing_ = true;
  const double length = viewLength();
  lastViewLength_ = length;
  const int count = rowCount();
  int first = 0, last = -1;
  if (count != 0) {
    const double inset = leadingInset(length);
    first = rowAt(offset_ - inset) - 1;
    last = first;
    while (last - first < kMaxShownRows && (count == kUnbounded || last + 1 < count) &&
           rowStart(last + 1) + inset - offset_ < length)
      ++last;
    ++last;
    if (count != kUnbounded) {
      first = std::max(first, 0);
      last = std::min(last, count - 1);
    }
  }
  // Rows that left the range go back to their pools first, so that the new ones reuse them.
  next_.clear();
  for (Row& row : shown_) {
    if (row.index < first || row.index > last || !row.rect.get()) {
      release(row);
    } else {
      next_.push_back(row);
    }
  }
  shown_.clear();
  std::size_t kept = 0;
  for (int index = first; index <= last; ++index) {
    if (kept < next_.size() && next_[kept].index == index) {
      shown_.push_back(next_[kept++]);
      continue;
    }
    SceneObject* made = provideRow(index);
    auto* rect = made ? made->getComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    // One object shows one row: a provider that hands out a shown row again leaves this one empty.
    if (std::any_of(shown_.begin(), shown_.end(), [rect](const Row& r) { return r.rect.refersTo(rect); }) ||
        std::any_of(next_.begin() + static_cast<std::ptrdiff_t>(kept), next_.end(),
                    [rect](const Row& r) { return r.rect.refersTo(rect); })) {
      logLine(LogLevel::Warning, "list '" + object().name() + "': the object for row " + std::to_string(index) +
                                     " already shows another row; the row stays empty");
      continue;
    }
    if (!made->activeSelf()) made->setActive(true);
    Row row;
    row.index = index;
    row.pool = poolOf(*made);
    row.rect = WeakRef<RectTransform>(rect);
    shown_.push_back(std::move(row));
  }
  for (Row& row : shown_) {
    RectTransform* rect = row.rect.get();
    if (!rect) continue;
    place(*rect, row.index, length);
    rowPlaced(rect->object(), row.index);
  }
  next_.clear();
  parkFreeRows();
  refreshing_ = false;
  rowsRefreshed();
}

void RecyclingView::reprovideRows() {
  for (Row& row : shown_) release(row);
  shown_.clear();
  refreshRows();
}

namespace {
// A list let go while moving keeps moving, slowing to this share of its speed each second, and
// stops below the last speed (canvas units a second).
constexpr double kCoastDecayPerSecond = 0.135;
constexpr double kCoastStopSpeed = 30.0;
}  // namespace

void RecyclingView::update() {
  // A viewport that changed size shows another number of rows.
  if (viewLength() != lastViewLength_) {
    offset_ = clampOffset(offset_);
    refreshRows();
  }
  const double dt = world().time().unscaledDeltaTime();
  if (dragging_) {
    // The finger's speed, smoothed over the last frames.
    if (dt > 0.0) velocity_ = 0.5 * velocity_ + 0.5 * (movedThisFrame_ / dt);
    movedThisFrame_ = 0.0;
    return;
  }
  if (!coasting_ || dt <= 0.0) return;
  velocity_ *= std::pow(kCoastDecayPerSecond, dt);
  const double before = offset_;
  setScrollOffset(offset_ + velocity_ * dt);
  // Stopped by its speed or by an end of the list.
  if (std::fabs(velocity_) < kCoastStopSpeed || offset_ == before) {
    coasting_ = false;
    velocity_ = 0.0;
  }
}

void RecyclingView::stopCoasting() {
  coasting_ = false;
  velocity_ = 0.0;
}

bool RecyclingView::handlesPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Down || kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
         kind == PointerEventKind::EndDrag;
}

void RecyclingView::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  switch (kind) {
    case PointerEventKind::Down:
      stopCoasting();  // a finger on a moving list holds it
      break;
    case PointerEventKind::BeginDrag:
      dragging_ = true;
      stopCoasting();
      movedThisFrame_ = 0.0;
      dragBegan();
      break;
    case PointerEventKind::Drag: {
      if (!dragging_) break;
      RectTransform* r = object().getComponent<RectTransform>();
      if (!r) break;
      Vec2 local = r->worldToLocal().applyVector(data.worldDelta);
      // Dragging up shows rows further down; dragging left shows rows further right.
      double along = vertical() ? local.y : -local.x;
      const double before = offset_;
      setScrollOffset(offset_ + along);
      movedThisFrame_ += offset_ - before;
      break;
    }
    case PointerEventKind::EndDrag:
      if (!dragging_) break;
      dragging_ = false;
      coasting_ = coastsAfterDrag() && std::fabs(velocity_) >= kCoastStopSpeed;
      if (!coasting_) velocity_ = 0.0;
      dragEnded();
      break;
    default:
      break;
  }
}

void RecyclingView::onDisable() {
  stopCoasting();
  if (dragging_) {
    dragging_ = false;
    dragEnded();
  }
}

}  // namespace bingo::engine::ui
