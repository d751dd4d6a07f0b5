/*
 * Fits canvases to the screen and flattens their object trees into a list for drawing and hit
 * tests. Screen changes raise a shared version, and refreshFit recomputes the scale and root
 * rectangle when its own copy differs. drawList first brings fit and layout up to date, then
 * rebuilds the list if the UI structure has changed. hitTest walks that list from the end, so what
 * is drawn last is hit first.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace bingo::engine::ui {

namespace {

struct ScreenState {
  Vec2 size{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  float safeTop = 0.0f;
  // Starts at 1 and only rises, so a canvas can set fitVersion_ to 0 to force a new fit.
  std::uint64_t version = 1;
};

ScreenState& screenState() {
  static ScreenState state;
  return state;
}

// Built on first use, so it exists for the first canvas whenever that is made. It holds plain
// pointers, which the Canvas destructor must remove.
std::vector<Canvas*>& allCanvases() {
  static std::vector<Canvas*> list;
  return list;
}

std::uint64_t gCanvasOrder = 0;

}  // namespace

Vec2 Screen::size() {
  return screenState().size;
}

void Screen::setSize(float width, float height) {
  ScreenState& s = screenState();
  // An unchanged size keeps the version, which spares every canvas a new fit.
  if (s.size == Vec2{width, height}) return;
  s.size = Vec2{width, height};
  ++s.version;
}

float Screen::safeAreaTop() {
  return screenState().safeTop;
}

void Screen::setSafeAreaTop(float pixels) {
  ScreenState& s = screenState();
  if (s.safeTop == pixels) return;
  s.safeTop = pixels;
  ++s.version;
}

std::uint64_t Screen::version() {
  return screenState().version;
}

Canvas::Canvas() : order_(++gCanvasOrder) {
  allCanvases().push_back(this);
}

Canvas::~Canvas() {
  auto& list = allCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  noteUiStructureChanged();
}

void Canvas::onEnable() {
  noteUiStructureChanged();
  fitVersion_ = 0;
}

void Canvas::onDisable() {
  noteUiStructureChanged();
}

void Canvas::update() {
  layoutIfNeeded();
}

void Canvas::setFit(CanvasFit fit) {
  fit_ = fit;
  fitVersion_ = 0;
}

void Canvas::setReferenceSize(Vec2 size) {
  // Both sides are divisors in refreshFit, so a size that is not positive is ignored and the
  // former one stays.
  if (size.x > 0.0f && size.y > 0.0f) reference_ = size;
  fitVersion_ = 0;
}

RectTransform* Canvas::rect() {
  return object().getComponent<RectTransform>();
}

void Canvas::refreshFit() {
  if (fitVersion_ == Screen::version()) return;
  fitVersion_ = Screen::version();
  Vec2 screen = Screen::size();
  // A window being made or minimised may report nothing sensible; one pixel keeps the maths finite.
  if (!(screen.x >= 1.0f) || !(screen.y >= 1.0f) || !std::isfinite(screen.x) || !std::isfinite(screen.y))
    screen = Vec2{1.0f, 1.0f};
  // The cleaned size is kept because the coordinate conversions must use the same size as the
  // scale.
  screen_ = screen;
  switch (fit_) {
    case CanvasFit::Aspect:
      // Screens taller in proportion than the threshold match the width, the others the height.
      match_ = screen.y / screen.x > kAspectThreshold ? 0.0f : 1.0f;
      break;
    case CanvasFit::Width:
      match_ = 0.0f;
      break;
    case CanvasFit::Height:
      match_ = 1.0f;
      break;
  }
  // Matching a side exactly gives that side's ratio; in between, the ratios blend in log space.
  if (match_ == 0.0f) {
    // With a reference 1000 wide and a screen of 2000 by 3000 the scale is 2, and the root becomes
    // 1000 by 1500 units.
    scale_ = screen.x / reference_.x;
  } else if (match_ == 1.0f) {
    scale_ = screen.y / reference_.y;
  } else {
    float logW = std::log2(screen.x / reference_.x);
    float logH = std::log2(screen.y / reference_.y);
    scale_ = std::exp2(logW + (logH - logW) * match_);
  }
  // The root is always centred, unrotated and unscaled, which puts the world origin at the middle
  // of the screen as screenToWorld expects. The fields are written directly, so the dirty flag has
  // to be set by hand.
  if (RectTransform* r = rect()) {
    r->anchorMin_ = r->anchorMax_ = r->pivot_ = Vec2{0.5f, 0.5f};
    r->anchoredPosition_ = Vec2{};
    r->scale_ = Vec2{1.0f, 1.0f};
    r->rotation_ = 0.0f;
    r->sizeDelta_ = Vec2{screen.x / scale_, screen.y / scale_};
    r->dirty_ = true;
  }
}

float Canvas::match() {
  refreshFit();
  return match_;
}

float Canvas::scaleFactor() {
  refreshFit();
  return scale_;
}

Vec2 Canvas::logicalSize() {
  refreshFit();
  return Vec2{screen_.x / scale_, screen_.y / scale_};
}

// Converts pixels to canvas units: 88 pixels at scale 2 are 44 units.
float Canvas::safeAreaTopInset() {
  return Screen::safeAreaTop() / scaleFactor();
}

void Canvas::applySafeAreaTop(RectTransform& rect) {
  float inset = safeAreaTopInset();
  if (inset <= 0.0f) return;
  rect.setOffsetMin(Vec2{0.0f, 0.0f});
  rect.setOffsetMax(Vec2{0.0f, -inset});
}

// Screen y runs down from the top left corner, world y up from the centre. On a 2000 by 3000
// screen at scale 2, the point (0, 0) maps to (-500, 750); worldToScreen is the exact reverse.
Vec2 Canvas::screenToWorld(Vec2 screen) {
  refreshFit();
  return Vec2{(screen.x - screen_.x * 0.5f) / scale_, (screen_.y * 0.5f - screen.y) / scale_};
}

Vec2 Canvas::worldToScreen(Vec2 world) {
  refreshFit();
  return Vec2{world.x * scale_ + screen_.x * 0.5f, screen_.y * 0.5f - world.y * scale_};
}

void Canvas::layoutIfNeeded() {
  // Comes before the layout check because a new fit marks the root dirty.
  refreshFit();
  RectTransform* r = rect();
  if (r && r->layoutPending()) r->layoutFromRoot();
}

// The returned reference is to the canvas's own list, whose entries are replaced by the next
// rebuild.
const std::vector<DrawEntry>& Canvas::drawList() {
  layoutIfNeeded();
  if (drawListGeneration_ != uiStructureGeneration()) rebuildDrawList();
  return drawList_;
}

// Visits parents before children and siblings in order, so list order is back to front. Entries
// refer to each other by index, with -1 for none, since pointers would break as the vector grows.
void Canvas::rebuildDrawList() {
  drawListGeneration_ = uiStructureGeneration();
  drawList_.clear();
  hitCandidates_.clear();
  struct Walker {
    Canvas& canvas;
    void visit(SceneObject& o, int parent, int mask, int group) {
      // Returning here leaves out the whole subtree, as does an object without an active
      // RectTransform.
      if (!o.activeInHierarchy() || o.destroyPending()) return;
      auto* rect = o.getComponent<RectTransform>();
      if (!rect || !rect->activeAndEnabled()) return;
      DrawEntry e;
      e.rect = rect;
      e.parent = parent;
      for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.componentAt(i);
        if (!c->activeAndEnabled()) continue;
        // The first active graphic and the first active group win. The tests are separate because
        // one component may pass several of them.
        if (auto* g = dynamic_cast<Graphic*>(c); g && !e.graphic) e.graphic = g;
        if (auto* cg = dynamic_cast<CanvasGroup*>(c); cg && !e.canvasGroup) e.canvasGroup = cg;
        if (dynamic_cast<Mask*>(c)) e.isMask = true;
      }
      int index = static_cast<int>(canvas.drawList_.size());
      // A mask names itself, so it also limits hits on its own graphic; children inherit the
      // index.
      e.mask = e.isMask ? index : mask;
      e.group = e.canvasGroup ? index : group;
      // Enclosing masks and groups of this entry are looked up from the entry itself on.
      canvas.drawList_.push_back(e);
      if (e.graphic && e.graphic->raycastTarget()) canvas.hitCandidates_.push_back(index);
      int childMask = e.mask;
      int childGroup = e.group;
      for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), index, childMask, childGroup);
    }
  };
  Walker{*this}.visit(object(), -1, -1, -1);
}

// Climbs from the nearest mask or group outwards, continuing from the parent of each one found. If
// mask 0 holds mask 1, which holds entry 2, the walk tests 1, then 0, then stops at -1. The point
// has to lie inside every mask.
bool Canvas::passesMasksAndGroups(int entry, Vec2 world) const {
  const DrawEntry& e = drawList_[static_cast<std::size_t>(entry)];
  for (int m = e.mask; m >= 0;) {
    const DrawEntry& me = drawList_[static_cast<std::size_t>(m)];
    if (!me.rect->rect_.contains(me.rect->worldToLocal_.apply(world))) return false;
    m = me.parent >= 0 ? drawList_[static_cast<std::size_t>(me.parent)].mask : -1;
  }
  for (int g = e.group; g >= 0;) {
    const DrawEntry& ge = drawList_[static_cast<std::size_t>(g)];
    if (!ge.canvasGroup->blocksRaycasts()) return false;
    // Tested after the group's own blocksRaycasts, so such a group still decides for itself and
    // only outer groups are skipped.
    if (ge.canvasGroup->ignoreParentGroups()) break;
    g = ge.parent >= 0 ? drawList_[static_cast<std::size_t>(ge.parent)].group : -1;
  }
  return true;
}

HitResult Canvas::hitTest(Vec2 screen) {
  // Called for its refresh: the candidates and the transforms used below must be current.
  drawList();
  Vec2 world = screenToWorld(screen);
  for (auto it = hitCandidates_.rbegin(); it != hitCandidates_.rend(); ++it) {
    const DrawEntry& e = drawList_[static_cast<std::size_t>(*it)];
    Vec2 local = e.rect->worldToLocal_.apply(world);
    if (!e.rect->rect_.contains(local)) continue;
    if (!e.graphic->hitsLocalPoint(local)) continue;
    if (!passesMasksAndGroups(*it, world)) continue;
    return HitResult{e.graphic, world};
  }
  return {};
}

std::vector<Canvas*> Canvas::canvasesFrontToBack(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : allCanvases()) {
    if (!c->activeAndEnabled() || &c->world() != &world) continue;
    if (c->object().parent()) continue;  // only tree roots are canvases of their own
    out.push_back(c);
  }
  // A higher sortingOrder_ comes first; on a tie the canvas created later is in front.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ > b->sortingOrder_;
    return a->order_ > b->order_;
  });
  return out;
}

// Picks the earliest created active root canvas of the world, whatever its sorting order, or null
// when there is none.
Canvas* Canvas::main(const World& world) {
  Canvas* best = nullptr;
  for (Canvas* c : allCanvases()) {
    if (!c->activeAndEnabled() || &c->world() != &world || c->object().parent()) continue;
    if (!best || c->order_ < best->order_) best = c;
  }
  return best;
}

}  // namespace bingo::engine::ui
