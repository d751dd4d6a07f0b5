/*
 * Lays out a tree of rectangles on demand. A setter stores its input and marks the rectangle
 * dirty, with a trail of childDirty_ flags up to the root; a getter of a computed value first
 * calls ensureLayout, which walks down that trail from the root and recomputes what is marked.
 * Parent and canvas pointers are cached per rectangle and hold for one structure generation, a
 * global counter that rises whenever a rectangle is enabled, disabled, moved or destroyed.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"

namespace bingo::engine::ui {

namespace {
// Starts at 1 while a new rectangle's linksGeneration_ is 0, so the first use of its links looks
// them up.
std::uint64_t gStructureGeneration = 1;
std::uint64_t gLayoutStamp = 1;
}  // namespace

std::uint64_t uiStructureGeneration() {
  return gStructureGeneration;
}

void noteUiStructureChanged() {
  ++gStructureGeneration;
}

std::uint64_t RectTransform::layoutStamp() {
  return gLayoutStamp;
}

RectTransform::~RectTransform() {
  // Other rectangles may have this one cached as parent_; the new generation makes them look it up
  // again before following the pointer.
  noteUiStructureChanged();
}

void RectTransform::onEnable() {
  noteUiStructureChanged();
  markDirty();
}

void RectTransform::onDisable() {
  noteUiStructureChanged();
}

void RectTransform::onHierarchyMoved() {
  noteUiStructureChanged();
  markDirty();
}

// A parent object without a rectangle makes this one a root, and canvas_ is looked up for roots
// alone.
void RectTransform::refreshLinks() {
  linksGeneration_ = uiStructureGeneration();
  SceneObject* parent = object().parent();
  parent_ = parent ? parent->getComponent<RectTransform>() : nullptr;
  canvas_ = parent_ ? nullptr : object().getComponent<Canvas>();
}

RectTransform* RectTransform::parentRect() {
  if (linksGeneration_ != uiStructureGeneration()) refreshLinks();
  return parent_;
}

Canvas* RectTransform::rootCanvas() {
  RectTransform* root = layoutRoot();
  return root->canvas_;
}

RectTransform* RectTransform::layoutRoot() {
  RectTransform* root = this;
  for (RectTransform* p = parentRect(); p; p = p->parentRect()) root = p;
  if (root->linksGeneration_ != uiStructureGeneration()) root->refreshLinks();
  return root;
}

void RectTransform::markDirty() {
  dirty_ = true;
  // Stops at the first ancestor already marked, since the call that marked it went on to the ones
  // above.
  for (RectTransform* p = parentRect(); p && !p->childDirty_; p = p->parentRect()) p->childDirty_ = true;
}

Vec2 RectTransform::offsetMin() const {
  return anchoredPosition_ - sizeDelta_ * pivot_;
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition_ + sizeDelta_ * (Vec2{1.0f, 1.0f} - pivot_);
}

void RectTransform::setAnchorMin(Vec2 v) {
  anchorMin_ = v;
  markDirty();
}

void RectTransform::setAnchorMax(Vec2 v) {
  anchorMax_ = v;
  markDirty();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  markDirty();
}

void RectTransform::setPivot(Vec2 v) {
  pivot_ = v;
  markDirty();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  if (anchoredPosition_ == v) return;
  anchoredPosition_ = v;
  markDirty();
}

void RectTransform::setSizeDelta(Vec2 v) {
  if (sizeDelta_ == v) return;
  sizeDelta_ = v;
  markDirty();
}

// Moving one corner keeps the other where it is.
void RectTransform::setOffsetMin(Vec2 v) {
  // With size 100, pivot 0.5 and position 0, offsetMin is -50. Setting it to -30 gives change 20,
  // size 80 and position 10, so the upper corner stays at 10 + 40 = 50.
  Vec2 change = v - offsetMin();
  sizeDelta_ = sizeDelta_ - change;
  anchoredPosition_ = anchoredPosition_ + change * (Vec2{1.0f, 1.0f} - pivot_);
  markDirty();
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 change = v - offsetMax();
  sizeDelta_ = sizeDelta_ + change;
  anchoredPosition_ = anchoredPosition_ + change * pivot_;
  markDirty();
}

void RectTransform::setLocalScale(Vec2 v) {
  if (scale_ == v) return;
  scale_ = v;
  markDirty();
}

void RectTransform::setRotation(float degrees) {
  if (rotation_ == degrees) return;
  rotation_ = degrees;
  markDirty();
}

Rect RectTransform::rect() {
  ensureLayout();
  return rect_;
}

Vec2 RectTransform::localPosition() {
  ensureLayout();
  return localPosition_;
}

void RectTransform::setLocalPosition(Vec2 p) {
  ensureLayout();
  // The anchor point is the same before and after, so the shift in local position can be added
  // directly to the anchored position.
  setAnchoredPosition(anchoredPosition_ + (p - localPosition_));
}

void RectTransform::setLocalPositionX(float x) {
  setLocalPosition(Vec2{x, localPosition().y});
}

void RectTransform::setLocalPositionY(float y) {
  setLocalPosition(Vec2{localPosition().x, y});
}

Vec2 RectTransform::worldPosition() {
  ensureLayout();
  return Vec2{localToWorld_.tx, localToWorld_.ty};
}

void RectTransform::setWorldPosition(Vec2 p) {
  RectTransform* parent = parentRect();
  setLocalPosition(parent ? parent->worldToLocal().apply(p) : p);
}

const Affine& RectTransform::localToWorld() {
  ensureLayout();
  return localToWorld_;
}

const Affine& RectTransform::worldToLocal() {
  ensureLayout();
  return worldToLocal_;
}

Vec2 RectTransform::screenToLocalPoint(Vec2 screen) {
  Canvas* canvas = rootCanvas();
  return worldToLocal().apply(canvas ? canvas->screenToWorld(screen) : screen);
}

RectTransform* RectTransform::findRect(std::string_view path) const {
  SceneObject* found = object().find(path);
  return found ? found->getComponent<RectTransform>() : nullptr;
}

std::size_t RectTransform::siblingIndex() const {
  return object().siblingIndex();
}

void RectTransform::setSiblingIndex(std::size_t index) {
  object().setSiblingIndex(index);
}

void RectTransform::setAsLastSibling() {
  object().setSiblingIndex(SIZE_MAX);
}

void RectTransform::forceRebuildLayout() {
  markDirty();
  layoutFromRoot();
}

void RectTransform::ensureLayout() {
  // A rectangle made or changed while inactive has not marked its path yet.
  bool stale = dirty_;
  for (RectTransform* p = parentRect(); p && !stale; p = p->parentRect()) stale = p->dirty_;
  // Renews the trail from the root; without it layoutTree could turn back before reaching the
  // dirty ancestor.
  if (stale) markDirty();
  RectTransform* root = layoutRoot();
  // Comes before the flags are tested, so that a mark left on the root by the fit counts in this
  // call.
  if (root->canvas_) root->canvas_->refreshFit();
  if (root->dirty_ || root->childDirty_) root->layoutFromRoot();
}

void RectTransform::layoutFromRoot() {
  RectTransform* root = layoutRoot();
  if (root->canvas_) root->canvas_->refreshFit();
  ++gLayoutStamp;
  layoutTree(*root, Rect{}, Affine{}, false);
}

// Finds the point between the anchors at the pivot's fraction. For a parent with x -100 and width
// 200, anchors 0 and 1 and pivot 0.5, it is -100 + 200 * 0.5 = 0.
Vec2 RectTransform::anchorReference(const Rect& parentRect) const {
  Vec2 span = anchorMax_ - anchorMin_;
  return Vec2{parentRect.x + parentRect.width * (anchorMin_.x + span.x * pivot_.x),
              parentRect.y + parentRect.height * (anchorMin_.y + span.y * pivot_.y)};
}

void RectTransform::computeSelf(const Rect& parentRect, const Affine& parentWorld) {
  Vec2 span = anchorMax_ - anchorMin_;
  // A parent width of 200 with anchors 0.25 and 0.75 and a size delta of -20 gives 200 * 0.5 - 20
  // = 80.
  float w = parentRect.width * span.x + sizeDelta_.x;
  float h = parentRect.height * span.y + sizeDelta_.y;
  rect_ = Rect{-pivot_.x * w, -pivot_.y * h, w, h};
  localPosition_ = anchorReference(parentRect) + anchoredPosition_;
  localToWorld_ = parentWorld * Affine::compose(localPosition_, rotation_, scale_);
  worldToLocal_ = localToWorld_.inverse();
}

// A recomputed node forces its whole subtree, because children depend on its rectangle and matrix.
// A node with just childDirty_ keeps its values and passes them down; one with neither flag ends
// the walk there.
void RectTransform::layoutTree(RectTransform& node, const Rect& parentRect, const Affine& parentWorld,
                               bool force) {
  if (force || node.dirty_) {
    node.computeSelf(parentRect, parentWorld);
    force = true;
  } else if (!node.childDirty_) {
    return;
  }
  node.dirty_ = false;
  node.childDirty_ = false;
  SceneObject& o = node.object();
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    if (auto* child = o.child(i)->getComponent<RectTransform>()) {
      layoutTree(*child, node.rect_, node.localToWorld_, force);
    }
  }
}

}  // namespace bingo::engine::ui
