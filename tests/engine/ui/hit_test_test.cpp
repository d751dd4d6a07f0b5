/*
 * Probes which object a point lands on, given by name, with "-" where nothing is hit. A table of
 * single changes is run against a small scene of two overlapping pictures, and further tests cover
 * several canvases, rotation, and objects that appear, vanish or move between probes. Points are
 * in canvas units with the origin at the centre.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bingo::engine::ui {
namespace {

using testing::UiScene;

// Two overlapping pictures on a panel: "back" (-100..100) drawn first, "front" (0..200) drawn
// over it; the case's change is applied before the probes.
class Overlap : public UiScene {
 public:
  Overlap() {
    panel = box("panel", nullptr, {0, 0}, {600, 600});
    back = imageBox("back", &panel->object(), {0, 0}, {200, 200});
    front = imageBox("front", &panel->object(), {100, 0}, {200, 200});
  }
  RectTransform* panel;
  RectTransform* back;
  RectTransform* front;
};

// The fixture is itself such a scene, which the later tests use directly. The table test builds a
// separate one for each case.
class HitTest : public ::testing::Test, public Overlap {};

TEST_F(HitTest, FrontToBackInDrawOrderHonouringTargetsMasksGroupsAndActivity) {
  // The change is made to a fresh scene and the three names are what the probes must then give.
  // The panel covers (250, 0) as well, but it has no graphic, so the first row, which changes
  // nothing, expects "-" there.
  struct Case {
    const char* what;
    std::function<void(Overlap&)> change;
    const char* atOverlap;   // (50, 0): both pictures
    const char* atBackOnly;  // (-50, 0)
    const char* outside;     // (250, 0): no picture
  };
  const Case cases[] = {
      {"later sibling on top", [](Overlap&) {}, "front", "back", "-"},
      {"sibling order changed", [](Overlap& t) { t.front->setAsFirstSibling(); }, "back", "back", "-"},
      {"not a raycast target",
       [](Overlap& t) { t.front->object().getComponent<Image>()->setRaycastTarget(false); }, "back", "back",
       "-"},
      {"inactive object", [](Overlap& t) { t.front->object().setActive(false); }, "back", "back", "-"},
      {"disabled graphic", [](Overlap& t) { t.front->object().getComponent<Image>()->setEnabled(false); },
       "back", "back", "-"},
      {"group lets input through",
       [](Overlap& t) { t.front->object().addComponent<CanvasGroup>()->setBlocksRaycasts(false); }, "back",
       "back", "-"},
      {"group on the parent lets all through",
       [](Overlap& t) { t.panel->object().addComponent<CanvasGroup>()->setBlocksRaycasts(false); }, "-", "-",
       "-"},
      {"inner group ignoring its parent blocks again",
       [](Overlap& t) {
         // The panel's group lets input through for everything below it. The front picture's own
         // group cuts itself off from that and blocks again, while the back picture has no group
         // of its own and stays transparent to input.
         t.panel->object().addComponent<CanvasGroup>()->setBlocksRaycasts(false);
         t.front->object().addComponent<CanvasGroup>()->setIgnoreParentGroups(true);
       },
       "front", "-", "-"},
      {"mask clips the child outside it",
       [](Overlap& t) {
         // front's own mask is its rectangle; a child sticking out is hit only inside it.
         auto* child = t.imageBox("child", &t.front->object(), {150, 0}, {400, 100});  // spans 50..450
         (void)child;
         // The point (250, 0) is inside the child but outside the mask's 0..200, so nothing is
         // hit. At (50, 0), the child's left edge, both contain the point and the child wins.
         t.front->object().addComponent<Mask>();
       },
       "child", "back", "-"},
      {"parent made inactive", [](Overlap& t) { t.panel->object().setActive(false); }, "-", "-", "-"},
      {"scaled to nothing", [](Overlap& t) { t.front->setLocalScale(0.0f); }, "back", "back", "-"},
      {"text takes input too",
       [](Overlap& t) {
         // Spans 225..275, clear of both pictures, so only the label can answer at (250, 0). It
         // takes input even though no words were set.
         auto* label = t.box("label", &t.panel->object(), {250, 0}, {50, 50});
         label->object().addComponent<Text>();
       },
       "front", "back", "label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case keeps one change from affecting the next.
    Overlap t;
    c.change(t);
    EXPECT_EQ(t.hitName({50, 0}), c.atOverlap);
    EXPECT_EQ(t.hitName({-50, 0}), c.atBackOnly);
    EXPECT_EQ(t.hitName({250, 0}), c.outside);
  }
}

TEST_F(HitTest, CanvasesAreTestedByTheirSortingOrderAndRotatedRectanglesByTheirShape) {
  engine::SceneObject* overlayObject = world.createObject("overlay");
  overlayObject->addComponent<RectTransform>();
  auto* overlay = overlayObject->addComponent<Canvas>();
  // Spans 40..60, within both pictures, so at (50, 0) the order of the canvases alone decides.
  auto* cover = imageBox("cover", overlayObject, {50, 0}, {20, 20});
  EXPECT_EQ(hitName({50, 0}), "cover");  // the later canvas is in front at equal order
  canvas->setSortingOrder(5);
  EXPECT_EQ(hitName({50, 0}), "front");
  overlay->setSortingOrder(10);
  EXPECT_EQ(hitName({50, 0}), "cover");

  // A long thin bar turned 45 degrees: its end is hit, the empty corner of its bounds is not.
  cover->object().setActive(false);
  auto* bar = imageBox("bar", nullptr, {-300, 300}, {200, 20});
  bar->setRotation(45);
  // The point is about 85 units from the centre along the bar, whose half length is 100. The other
  // probe is equally far across it, where the half thickness is only 10, yet still inside the
  // upright bounds, which reach about 78 each way.
  EXPECT_EQ(hitName({-300 + 60, 300 + 60}), "bar");
  EXPECT_EQ(hitName({-300 + 60, 300 - 60}), "-");
}

TEST_F(HitTest, ObjectsMadeOrDestroyedBetweenTestsAreSeen) {
  EXPECT_EQ(hitName({250, 0}), "-");
  auto* late = imageBox("late", nullptr, {250, 0}, {20, 20});
  EXPECT_EQ(hitName({250, 0}), "late");
  world.destroy(&late->object());
  world.tick(0.0f);
  EXPECT_EQ(hitName({250, 0}), "-");
  // Front now spans y 200..400. No tick follows, so the probe itself must work with the new
  // position.
  front->setAnchoredPosition({100, 300});
  EXPECT_EQ(hitName({50, 0}), "back");
}

}  // namespace
}  // namespace bingo::engine::ui
