#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/ui/geometry.h"

namespace bingo::engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

// The display the canvases are fitted to: its size in pixels and the top safe-area inset (the
// notch) in pixels. One per process; the desktop front end and tests set it.
class Screen {
 public:
  static Vec2 size();
  static void setSize(float width, float height);
  static float safeAreaTop();
  static void setSafeAreaTop(float pixels);
  // Changes with every new size or inset.
  static std::uint64_t version();
};

// How a canvas scales to the screen: by its aspect rule (taller than 1.4 times the width
// matches the width, otherwise the height), or always matching one side.
enum class CanvasFit { Aspect, Width, Height };

// One entry of a canvas's draw list, in draw order (a parent before its children, siblings in
// order). Masks and canvas groups are found through the indices of the enclosing entries.
struct DrawEntry {
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;          // the live graphic on the object, if any
  int parent = -1;                     // entry of the nearest ancestor in this list
  int mask = -1;                       // entry of the nearest enclosing live mask
  int group = -1;                      // entry of the nearest enclosing live canvas group
  CanvasGroup* canvasGroup = nullptr;  // the live group on this object, if any
  bool isMask = false;
};

// The result of a hit test: the front-most graphic under the point that takes pointer input.
struct HitResult {
  Graphic* graphic = nullptr;
  Vec2 worldPosition;
  explicit operator bool() const { return graphic != nullptr; }
};

// The root of a screen tree: a logical portrait canvas (1080 x 1920 by default) scaled to the
// screen, on the same object as the tree's root RectTransform. Lays its tree out in its frame
// step when something changed, keeps the draw list the renderer and hit testing read, and maps
// screen pixels (origin top-left, y down) to its world space (canvas units, origin at the
// centre, y up).
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  static constexpr float kAspectThreshold = 1.4f;

  Canvas();
  ~Canvas() override;

  CanvasFit fit() const { return fit_; }
  void setFit(CanvasFit fit);
  Vec2 referenceSize() const { return reference_; }
  void setReferenceSize(Vec2 size);
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // 0 matches the width, 1 the height (from the fit rule and the current screen).
  float match();
  // Screen pixels per canvas unit.
  float scaleFactor();
  // The canvas's logical size in canvas units.
  Vec2 logicalSize();
  // The safe-area top inset in canvas units.
  float safeAreaTopInset();
  // Lowers the top edge of a rectangle by the safe-area inset: upper offset (0, -inset), lower
  // offset (0, 0). Nothing changes on a screen without an inset.
  void applySafeAreaTop(RectTransform& rect);

  Vec2 screenToWorld(Vec2 screen);
  Vec2 worldToScreen(Vec2 world);

  RectTransform* rect();
  // Lays the tree out now when something changed; cheap otherwise.
  void layoutIfNeeded();
  const std::vector<DrawEntry>& drawList();
  // Front to back in draw order: the first live raycast-target graphic that contains the point
  // and is not clipped by an enclosing mask nor inside a canvas group that lets input through.
  HitResult hitTest(Vec2 screen);

  // The live canvases of a world, front-most first (higher sorting order first, then the later
  // made).
  static std::vector<Canvas*> canvasesFrontToBack(const World& world);
  // The first live canvas of a world made (the main canvas); null without one.
  static Canvas* main(const World& world);

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  friend class RectTransform;

  void refreshFit();
  void rebuildDrawList();
  bool passesMasksAndGroups(int entry, Vec2 world) const;

  Vec2 reference_{kReferenceWidth, kReferenceHeight};
  CanvasFit fit_ = CanvasFit::Aspect;
  int sortingOrder_ = 0;
  std::uint64_t order_ = 0;
  std::uint64_t fitVersion_ = 0;
  float scale_ = 1.0f;
  float match_ = 1.0f;
  Vec2 screen_;
  std::vector<DrawEntry> drawList_;
  std::vector<int> hitCandidates_;  // draw entries with a raycast-target graphic
  std::uint64_t drawListGeneration_ = 0;
};

}  // namespace bingo::engine::ui
