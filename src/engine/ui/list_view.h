#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/recycling_view.h"
#include "engine/ui/ui_event.h"

namespace bingo::engine::ui {

class ListView;

// Marks a row a list view shows: the index it shows now.
class ListViewItem : public Component {
 public:
  int index() const { return index_; }
  ListView* listView() const { return list_.get(); }

 private:
  friend class ListView;
  int index_ = 0;
  WeakRef<ListView> list_;
};

// A recycling list of items of one size, by index: the provider makes the item of an index
// (usually with newItem, which reuses an item that scrolled out), the count may be unbounded
// (kUnbounded: indices run on in both directions, and the provider decides what each shows).
// With snapping on, the items are centred in the viewport and a drag ends by gliding to the
// item nearest to the centre; the nearest item's changes and the end of a glide are events
// that carry the item's index.
class ListView : public RecyclingView {
 public:
  using ItemProvider = std::function<SceneObject*(ListView&, int index)>;

  // Sets the count and the provider (none: each item is a plain copy of the first template)
  // and shows the list from its first item.
  void init(int count, ItemProvider provider);
  int itemCount() const { return count_; }
  // Keeps the offset (held inside the new ends) unless asked to start over.
  void setItemCount(int count, bool resetPosition = false);

  // An item from a template (by its object's name; the first template when empty): a reused
  // one or a new copy, active, under the content. Null when there is no such template.
  SceneObject* newItem(std::string_view templateName = {});
  // Asks the provider again for every shown item.
  void refreshShown();
  // Jumps so that an item is at the start (centred when snapping).
  void moveTo(int index);
  // Glides there, as a snap does; ends with onSnapFinished.
  void snapTo(int index);
  bool snapping() const { return snapping_; }
  // The item nearest to the snapping point (the viewport's centre when snapping, its start
  // otherwise).
  int nearestIndex() const { return nearest_; }
  ListViewItem* itemAt(int index) const;

  // The objects items are copied from (keep them inactive); the first is the default.
  std::vector<SceneObject*> itemTemplates() const;
  void setItemTemplates(const std::vector<SceneObject*>& templates);
  bool isVertical() const { return vertical_; }
  void setVertical(bool on);
  // The item's length along the axis; 0 takes the first template's.
  float itemSize() const { return itemSize_; }
  void setItemSize(float size);
  float spacing() const { return spacing_; }
  void setSpacing(float spacing);
  float padding() const { return padding_; }
  void setPadding(float padding);
  bool snap() const { return snap_; }
  void setSnap(bool on);
  // Seconds a glide to an item takes.
  float snapTime() const { return snapTime_; }
  void setSnapTime(float seconds);

  UiEvent<int>& onSnapFinished() { return onSnapFinished_; }
  UiEvent<int>& onNearestChanged() { return onNearestChanged_; }

  // Item length plus spacing.
  double stride() const;

 protected:
  void start() override;
  void update() override;

  bool vertical() const override { return vertical_; }
  int rowCount() const override { return count_; }
  double rowStart(int index) const override { return static_cast<double>(index) * stride(); }
  double rowExtent(int) const override { return extent(); }
  int rowAt(double distance) const override;
  double maxOffset(double viewLength) const override;
  double leadingInset(double viewLength) const override;
  SceneObject* provideRow(int index) override;
  void rowPlaced(SceneObject& row, int index) override;
  void rowsRefreshed() override;
  void dragBegan() override;
  void dragEnded() override;
  bool coastsAfterDrag() const override { return !snap_; }

 private:
  double extent() const;
  int clampIndex(int index) const;
  void relayout();

  SceneObject* templateNamed(std::string_view name) const;
  void announceNearest(bool quiet);

  std::vector<WeakRef<RectTransform>> templates_;
  ItemProvider provider_;
  int count_ = 0;
  bool vertical_ = true;
  float itemSize_ = 0.0f;
  float spacing_ = 0.0f;
  float padding_ = 0.0f;
  bool snap_ = false;
  float snapTime_ = 0.25f;
  bool started_ = false;
  bool quiet_ = false;  // the nearest item changes without an event (a list that starts over)

  bool snapping_ = false;
  int snapTarget_ = 0;
  double snapFrom_ = 0.0;
  double snapTo_ = 0.0;
  float snapElapsed_ = 0.0f;
  int nearest_ = -1;
  UiEvent<int> onSnapFinished_;
  UiEvent<int> onNearestChanged_;
};

}  // namespace bingo::engine::ui
