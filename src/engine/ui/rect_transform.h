#pragma once

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/ui/geometry.h"

namespace bingo::engine::ui {

class Canvas;

// Counts changes to the shape of the screen trees (objects moved, UI components enabled,
// disabled or destroyed). Caches of tree links compare against it.
std::uint64_t uiStructureGeneration();
void noteUiStructureChanged();

// The rectangle of a screen object, placed inside its parent's rectangle by anchors (fractions
// of the parent's size), a pivot (a fraction of its own size), an anchored position (the pivot's
// offset from the anchor point) and a size delta (its size minus the anchors' span). Computed
// values are laid out lazily: a change marks the rectangle and the path to its root, and the
// next query or frame recomputes only the marked subtrees.
//
// Spaces: "local" is the rectangle's own space (origin at its pivot, y up); "parent" is its
// parent rectangle's local space; "world" is the root canvas's space (canvas units, origin at
// the canvas's centre, y up).
class RectTransform : public Component {
 public:
  RectTransform() = default;
  ~RectTransform() override;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  Vec2 localScale() const { return scale_; }
  float rotation() const { return rotation_; }

  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  void setLocalScale(Vec2 v);
  void setLocalScale(float uniform) { setLocalScale(Vec2{uniform, uniform}); }
  void setLocalScaleY(float y) { setLocalScale(Vec2{scale_.x, y}); }
  // Z rotation in degrees, counter-clockwise.
  void setRotation(float degrees);

  // The computed rectangle in local space (its lower-left corner is -pivot * size).
  Rect rect();
  Vec2 size() { return Vec2{rect().width, rect().height}; }
  // The pivot's position in the parent's local space.
  Vec2 localPosition();
  void setLocalPosition(Vec2 p);
  void setLocalPositionX(float x);
  void setLocalPositionY(float y);
  // The pivot's position in world space.
  Vec2 worldPosition();
  void setWorldPosition(Vec2 p);

  const Affine& localToWorld();
  const Affine& worldToLocal();
  Vec2 worldToLocalPoint(Vec2 world) { return worldToLocal().apply(world); }
  Vec2 localToWorldPoint(Vec2 local) { return localToWorld().apply(local); }
  // A point in screen pixels (origin top-left, y down) in local space; the root canvas decides
  // the mapping. Without a canvas, screen and world coincide.
  Vec2 screenToLocalPoint(Vec2 screen);

  // The rectangle of the parent object, none at a root or when the parent has none.
  RectTransform* parentRect();
  // A descendant's rectangle by child path ("top_panel/btn_how_to_play").
  RectTransform* findRect(std::string_view path) const;
  // The canvas at the root of this tree, if any.
  Canvas* rootCanvas();

  // Sibling order, which is also draw order.
  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();

  // Lays out this rectangle's tree now (the frame would do it at its layout step).
  void forceRebuildLayout();
  bool layoutPending() const { return dirty_ || childDirty_; }
  // Counts the layout passes of any tree; caches derived from computed rectangles compare it.
  static std::uint64_t layoutStamp();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onHierarchyMoved() override;

 private:
  friend class Canvas;

  void markDirty();
  void refreshLinks();
  void ensureLayout();
  RectTransform* layoutRoot();
  Vec2 anchorReference(const Rect& parentRect) const;
  void computeSelf(const Rect& parentRect, const Affine& parentWorld);
  static void layoutTree(RectTransform& node, const Rect& parentRect, const Affine& parentWorld, bool force);
  void layoutFromRoot();

  // Hot values first: hit testing reads them for every candidate.
  Affine worldToLocal_;
  Rect rect_;
  Affine localToWorld_;
  Vec2 localPosition_;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 scale_{1.0f, 1.0f};
  float rotation_ = 0.0f;

  RectTransform* parent_ = nullptr;
  Canvas* canvas_ = nullptr;  // only on a root: the canvas on the same object
  std::uint64_t linksGeneration_ = 0;
  bool dirty_ = true;
  bool childDirty_ = false;
};

}  // namespace bingo::engine::ui
