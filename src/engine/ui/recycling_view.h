#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/weak_ref.h"

namespace bingo::engine::ui {

// The shared part of the list view and the table view: a viewport (this object's rectangle)
// that shows rows of a long list along one axis, building objects only for the rows in view
// and one more on each side. A row that scrolls out goes back to the pool of its kind, and a
// row that scrolls in reuses one from there before a new one is cloned from its template.
// The scroll offset is kept in double, so that row positions stay exact far down a list of
// millions; the content object itself never moves, the rows are placed inside it.
class RecyclingView : public Component, public PointerEventTarget {
 public:
  static constexpr int kUnbounded = -1;
  // More rows than this are never shown at once, whatever the sizes say.
  static constexpr int kMaxShownRows = 512;

  // The object the rows are built under; this object's rectangle unless one is set. Stretch it
  // over the viewport.
  RectTransform* content() const;
  void setContent(RectTransform* r) { content_ = WeakRef<RectTransform>(r); }

  // How far the list is scrolled, in canvas units from the first row; held inside the list's
  // ends unless the list is unbounded.
  double scrollOffset() const { return offset_; }
  void setScrollOffset(double offset);
  bool dragging() const { return dragging_; }
  // Moving on after a quick drag let go, slowing down.
  bool coasting() const { return coasting_; }
  void stopCoasting();

  // The rows that exist now, in index order.
  std::size_t shownCount() const { return shown_.size(); }
  int shownIndex(std::size_t i) const { return shown_[i].index; }
  SceneObject* shownObject(std::size_t i) const;
  // The object showing a row, null when the row is not shown.
  SceneObject* objectAt(int index) const;
  // Rows waiting in the pools for reuse.
  std::size_t pooledCount() const;

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 protected:
  // The geometry of the rows, along the axis, in canvas units; row 0 starts at 0.
  virtual bool vertical() const = 0;
  virtual int rowCount() const = 0;  // kUnbounded for no end in either direction
  virtual double rowStart(int index) const = 0;
  virtual double rowExtent(int index) const = 0;
  // The row at a distance along the axis (the one that covers it, or the nearest one).
  virtual int rowAt(double distance) const = 0;
  // The largest offset of a bounded list with this viewport length.
  virtual double maxOffset(double viewLength) const = 0;
  // The object for a row that scrolls into view (usually through takeFromPool), or null to leave
  // the row empty.
  virtual SceneObject* provideRow(int index) = 0;
  // A row was placed at an index (its marker is told its index here).
  virtual void rowPlaced(SceneObject& /*row*/, int /*index*/) {}
  // A row went back to its pool (or is about to be destroyed).
  virtual void rowReleased(SceneObject& /*row*/) {}
  // After the rows were brought in line with the offset.
  virtual void rowsRefreshed() {}
  virtual void dragBegan() {}
  virtual void dragEnded() {}
  // Whether a list let go while moving keeps moving (a snapping list glides instead).
  virtual bool coastsAfterDrag() const { return true; }

  // Where the rows start from the viewport's leading edge (top or left) at offset 0.
  virtual double leadingInset(double /*viewLength*/) const { return 0.0; }

  // The viewport's length along the axis.
  double viewLength();
  double clampOffset(double offset);
  // Brings the rows in line with the offset: rows out of view go to their pools, rows that came
  // into view are provided, every shown row is placed.
  void refreshRows();
  // Sends every shown row back to its pool, then shows the rows in view again.
  void reprovideRows();
  // Moves the offset without clamping or refreshing (the subclass's own moves).
  void setOffsetRaw(double offset) { offset_ = offset; }

  // The pool of rows of one kind, made on first use with the template it clones from.
  int poolFor(std::string_view key, SceneObject* source);
  // A row of the pool: a recycled one, else a fresh clone of its template under the content;
  // null when the template is gone.
  SceneObject* takeFromPool(int pool);
  // The template a pool clones from.
  SceneObject* poolSource(int pool) const;

  void update() override;
  void onDisable() override;

 private:
  struct Row {
    int index = 0;
    int pool = -1;  // -1: an object of the provider's own, destroyed when it scrolls out
    WeakRef<RectTransform> rect;
  };
  struct Pool {
    std::string key;
    WeakRef<RectTransform> source;
    std::vector<WeakRef<RectTransform>> free;
  };

  void release(Row& row);
  void parkFreeRows();
  void place(RectTransform& rect, int index, double viewLength);
  int poolOf(const SceneObject& object) const;
  void prepare(RectTransform& rect) const;

  WeakRef<RectTransform> content_;
  double offset_ = 0.0;
  double lastViewLength_ = -1.0;
  bool dragging_ = false;
  bool coasting_ = false;
  double velocity_ = 0.0;        // canvas units a second along the list
  double movedThisFrame_ = 0.0;  // by the finger, in this frame
  bool refreshing_ = false;
  std::vector<Row> shown_;
  std::vector<Row> next_;
  std::vector<Pool> pools_;
  // Objects the pools made (clones of their templates), so that a recycled row finds its pool.
  std::vector<std::pair<WeakRef<RectTransform>, int>> made_;
};

}  // namespace bingo::engine::ui
