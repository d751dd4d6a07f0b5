#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bingo::engine::ui {
namespace {

using testing::UiFixture;
using LayoutTest = UiFixture;

// Anchors are fractions of the parent, and the size is the span between them plus sizeDelta. The
// rectangle is relative to its own pivot, so its lower-left corner is minus pivot times size. The
// margins case gives 400 - 20 = 380 by 200 - 40 = 160, starting at (-190, -80). The pivot sits at
// the anchored place plus position: for the top-right case (200, 100) + (-5, -5) = (195, 95).
struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect rect;           // expected local rectangle
  Vec2 localPosition;  // expected pivot position in the parent (a 400 x 200 box centred on its pivot)
};

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheRectangle) {
  const LayoutCase cases[] = {
      {"fixed, centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {-50, -25, 100, 50},
       {0, 0}},
      {"fixed, pivot lower-left",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {10, 20},
       {100, 50},
       {0, 0, 100, 50},
       {10, 20}},
      {"fixed, anchored top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {30, 40},
       {-30, -40, 30, 40},
       {195, 95}},
      {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {5, 0},
       {-20, -40},
       {-190, -80, 380, 160},
       {5, 0}},
      {"stretched horizontally at the bottom",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 10},
       {0, 30},
       {-200, 0, 400, 30},
       {0, -90}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -100, 200, 200}, {-200, 0}},
  };
  auto* parent = box("parent", nullptr, {0, 0}, {400, 200});
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* r = box("child", &parent->object(), {0, 0}, {0, 0});
    r->setAnchors(c.anchorMin, c.anchorMax);
    r->setPivot(c.pivot);
    r->setAnchoredPosition(c.position);
    r->setSizeDelta(c.sizeDelta);
    EXPECT_EQ(r->rect(), c.rect);
    EXPECT_EQ(r->localPosition(), c.localPosition);
    // Removes the child and lets a tick pass, so the next case starts with the bare parent.
    world.destroy(&r->object());
    world.tick(0.0f);
  }
}

TEST_F(LayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
  auto* parent = box("parent", nullptr, {0, 0}, {400, 200});
  auto* r = box("child", &parent->object(), {0, 0}, {0, 0});
  r->setAnchors({0, 0}, {1, 1});
  // The minimum offset counts from the lower-left anchor and the maximum from the upper-right one,
  // so a positive minimum and a negative maximum both shrink the child: 400 - 10 - 30 = 360 wide
  // and 200 - 20 - 40 = 140 high.
  r->setOffsetMin({10, 20});
  r->setOffsetMax({-30, -40});
  EXPECT_EQ(r->rect().width, 360);
  EXPECT_EQ(r->rect().height, 140);
  EXPECT_EQ(r->offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(r->offsetMax(), (Vec2{-30, -40}));
  // Lower-left corner of the child in the parent's space: parent's corner plus the offset.
  Vec2 corner = r->localPosition() + r->rect().min();
  // The parent's corner is (-200, -100); adding (10, 20) gives this point. It must still hold
  // after the maximum offset was set second.
  EXPECT_EQ(corner, (Vec2{-190, -80}));
}

// Offsets set on a rectangle stretched over a 400 x 200 parent (corners (-200, -100) and
// (200, 100)), from a start with its own position and size, for pivots away from the centre.
// Worked by hand: lower-left = (-200, -100) + (10, 20) = (-190, -80); upper-right = (200, 100) +
// (-30, -40) = (170, 60); size (360, 140), so sizeDelta = (360 - 400, 140 - 200) = (-40, -60);
// the pivot sits at lower-left + pivot x size, and the anchored position is the pivot's place
// less the anchors' point at the pivot, (-200 + 400 px, -100 + 200 py).
TEST_F(LayoutTest, OffsetsHoldForEveryPivot) {
  const struct {
    Vec2 pivot;
    Vec2 pivotInParent;
    Vec2 anchoredPosition;
  } cases[] = {
      {{0, 0}, {-190, -80}, {10, 20}},       // (-190, -80) less (-200, -100)
      {{1, 1}, {170, 60}, {-30, -40}},       // (170, 60) less (200, 100)
      {{0.5f, 0.5f}, {-10, -10}, {-10, -10}},  // (-190 + 180, -80 + 70); anchors' point (0, 0)
      {{0.25f, 0.75f}, {-100, 25}, {0, -25}},  // (-190 + 90, -80 + 105) less (-100, 50)
      {{1, 0}, {170, -80}, {-30, 20}},       // (170, -80) less (200, -100)
  };
  auto* parent = box("parent", nullptr, {0, 0}, {400, 200});
  for (const auto& c : cases) {
    for (bool minFirst : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "pivot " << c.pivot.x << ", " << c.pivot.y << (minFirst ? " min first" : " max first"));
      auto* r = box("child", &parent->object(), {0, 0}, {0, 0});
      r->setAnchors({0, 0}, {1, 1});
      r->setPivot(c.pivot);
      r->setAnchoredPosition({13, -7});
      r->setSizeDelta({50, 30});
      if (minFirst) {
        r->setOffsetMin({10, 20});
        r->setOffsetMax({-30, -40});
      } else {
        r->setOffsetMax({-30, -40});
        r->setOffsetMin({10, 20});
      }
      EXPECT_EQ(r->offsetMin(), (Vec2{10, 20}));
      EXPECT_EQ(r->offsetMax(), (Vec2{-30, -40}));
      EXPECT_EQ(r->sizeDelta(), (Vec2{-40, -60}));
      EXPECT_EQ(r->anchoredPosition(), c.anchoredPosition);
      EXPECT_EQ(r->localPosition(), c.pivotInParent);
      EXPECT_EQ(r->localPosition() + r->rect().min(), (Vec2{-190, -80}));
      EXPECT_EQ(r->localPosition() + r->rect().max(), (Vec2{170, 60}));
      world.destroy(&r->object());
      world.tick(0.0f);
    }
  }
}

TEST_F(LayoutTest, NestedStretchedRectanglesFollowTheCanvasWhenTheScreenChanges) {
  auto* panel = box("panel", nullptr, {0, 0}, {0, 0});
  // Anchors at opposite corners with zero size make the panel fill the canvas, so the bar and the
  // icon below it follow any change of the screen.
  panel->setAnchors({0, 0}, {1, 1});
  auto* bar = box("bar", &panel->object(), {0, 0}, {0, 100});
  bar->setAnchors({0, 1}, {1, 1});
  bar->setPivot({0.5f, 1});
  auto* icon = box("icon", &bar->object(), {0, 0}, {50, 50});
  icon->setAnchors({1, 0.5f}, {1, 0.5f});
  icon->setPivot({1, 0.5f});

  EXPECT_EQ(bar->rect(), (Rect{-540, -100, 1080, 100}));
  // The canvas's top edge is at 960 and the bar hangs 100 down from it, so its middle is at 910.
  // The icon's pivot is on the right edge, at 1080 / 2 = 540.
  EXPECT_EQ(icon->worldPosition(), (Vec2{540, 910}));

  // A tablet screen (1536 x 2048, height 1.33 times the width) matches the height: the canvas
  // is 1920 high and 1440 wide.
  Screen::setSize(1536, 2048);
  EXPECT_FLOAT_EQ(canvas->match(), 1.0f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2048.0f / 1920.0f);
  EXPECT_FLOAT_EQ(bar->rect().width, 1440);
  EXPECT_NEAR(icon->worldPosition().x, 720, 1e-3);
  EXPECT_NEAR(icon->worldPosition().y, 910, 1e-3);
  // The right edge has to land on the screen's last column: 720 * 2048 / 1920 = 768, plus half the
  // screen, 768, is 1536.
  EXPECT_NEAR(canvas->worldToScreen(icon->worldPosition()).x, 1536, 1e-3);
}

TEST_F(LayoutTest, CanvasFitsTallScreensByWidthAndOthersByHeight) {
  // A match of 0 keeps the canvas 1080 wide and lets its height follow, 1 keeps it 1920 high and
  // lets its width follow. For 1000 x 2170 the height is 2170 * 1080 / 1000 = 2343.6; for 1000 x
  // 1400 the width is 1000 * 1920 / 1400 = 1371.43.
  struct Fit {
    float width, height, match;
    Vec2 logical;
  };
  const Fit fits[] = {
      {1000, 2170, 0, {1080, 2343.6f}},     // tall phone: 2.17
      {1500, 2000, 1, {1440, 1920}},        // tablet: 1.33
      {1000, 1400, 1, {1371.4286f, 1920}},  // exactly 1.4 matches the height
      {2160, 3840, 0, {1080, 1920}},
  };
  for (const Fit& f : fits) {
    SCOPED_TRACE(f.height / f.width);
    Screen::setSize(f.width, f.height);
    EXPECT_EQ(canvas->match(), f.match);
    EXPECT_NEAR(canvas->logicalSize().x, f.logical.x, 0.01f);
    EXPECT_NEAR(canvas->logicalSize().y, f.logical.y, 0.01f);
  }
  // The screen is still 2160 x 3840 from the last row, which matched the width, so the 1 here
  // comes from the fixed fit and not from the shape of the screen.
  canvas->setFit(CanvasFit::Height);
  EXPECT_EQ(canvas->match(), 1.0f);
}

TEST_F(LayoutTest, ScreenPointsConvertToLocalSpaceThroughScaleAndRotation) {
  Screen::setSize(540, 960);  // half size: two screen pixels... one screen pixel per two units
  auto* r = box("r", nullptr, {100, 50}, {200, 100});
  r->setRotation(90);
  r->setLocalScale(2);
  // The canvas point (100, 50) is the rectangle's pivot.
  Vec2 pivotOnScreen{270 + 50, 480 - 25};
  // Screen y grows downwards while canvas y grows upwards, which is why the 50 units are
  // subtracted: the pivot is at (320, 455) on the screen.
  Vec2 local = r->screenToLocalPoint(pivotOnScreen);
  EXPECT_NEAR(local.x, 0, 1e-4);
  EXPECT_NEAR(local.y, 0, 1e-4);
  // 10 screen pixels right = 20 canvas units right = -10 local y after a quarter turn and scale 2.
  local = r->screenToLocalPoint(Vec2{pivotOnScreen.x + 10, pivotOnScreen.y});
  EXPECT_NEAR(local.x, 0, 1e-4);
  EXPECT_NEAR(local.y, -10, 1e-4);
}

TEST_F(LayoutTest, AnUnchangedTreeIsNotLaidOutAgainAndAChangeRelaysOnlyWhenAsked) {
  auto* a = box("a", nullptr, {0, 0}, {100, 100});
  world.tick(1.0f / 60);
  // The tick above settles what making the box left pending. The stamp is shared by all
  // rectangles, so if it is unchanged after the idle frames, none was laid out again.
  std::uint64_t stamp = RectTransform::layoutStamp();
  for (int i = 0; i < 5; ++i) world.tick(1.0f / 60);
  EXPECT_EQ(RectTransform::layoutStamp(), stamp);
  EXPECT_FALSE(a->layoutPending());

  a->setSizeDelta({50, 50});
  EXPECT_TRUE(a->layoutPending());
  // The change is also marked on the canvas's own rectangle, although only a child was touched.
  EXPECT_TRUE(canvas->rect()->layoutPending());
  world.tick(1.0f / 60);  // the canvas's frame step lays it out
  EXPECT_FALSE(a->layoutPending());
  EXPECT_GT(RectTransform::layoutStamp(), stamp);
  EXPECT_EQ(a->rect().width, 50);
}

TEST_F(LayoutTest, PositionsScaleSiblingOrderAndPathsStayConsistent) {
  auto* parent = box("top_panel", nullptr, {100, 0}, {400, 400});
  auto* a = box("btn_how_to_play", &parent->object(), {0, 0}, {10, 10});
  auto* b = box("b", &parent->object(), {0, 0}, {10, 10});
  a->setLocalPositionX(30);
  EXPECT_EQ(a->anchoredPosition(), (Vec2{30, 0}));
  // The parent's pivot is at x = 100 in the world, so the world origin is -100 in the parent's
  // space.
  a->setWorldPosition({0, 0});
  EXPECT_EQ(a->localPosition(), (Vec2{-100, 0}));
  a->setLocalScaleY(0.5f);
  EXPECT_EQ(a->localScale(), (Vec2{1, 0.5f}));
  EXPECT_EQ(canvas->rect()->findRect("top_panel/btn_how_to_play"), a);
  EXPECT_EQ(canvas->rect()->findRect("top_panel/missing"), nullptr);
  // This one was made first and had index 0; moving it last makes its sibling slide down to 0.
  a->setAsLastSibling();
  EXPECT_EQ(a->siblingIndex(), 1u);
  EXPECT_EQ(b->siblingIndex(), 0u);

  // Reparenting lays the moved rectangle out in its new parent.
  auto* other = box("other", nullptr, {-300, 0}, {100, 100});
  b->setAnchoredPosition({0, 0});
  // The anchored position is kept and now counts from the new parent, so the object moves from x =
  // 100 to x = -300 in the world instead of staying in place.
  b->object().setParent(&other->object());
  EXPECT_EQ(b->worldPosition(), (Vec2{-300, 0}));
}

TEST_F(LayoutTest, SafeAreaLowersTheTopEdgeByTheInsetInCanvasUnits) {
  Screen::setSize(540, 1170);  // tall: matches the width, 0.5 screen pixels per unit
  Screen::setSafeAreaTop(44);
  auto* panel = box("panel", nullptr, {0, 0}, {0, 0});
  panel->setAnchors({0, 0}, {1, 1});
  canvas->applySafeAreaTop(*panel);
  // The inset is in screen pixels: 44 / 0.5 = 88 units. It is taken off the top edge alone, so the
  // lower-left offset stays zero.
  EXPECT_EQ(panel->offsetMax(), (Vec2{0, -88}));
  EXPECT_EQ(panel->offsetMin(), (Vec2{0, 0}));
  EXPECT_NEAR(panel->rect().height, canvas->logicalSize().y - 88, 1e-3);
}

TEST_F(LayoutTest, ARectangleMadeWhileInactiveIsLaidOutWhenAsked) {
  auto* hidden = box("hidden", nullptr, {0, 0}, {0, 0});
  hidden->object().setActive(false);
  world.tick(0.0f);
  auto* inner = box("inner", &hidden->object(), {0, 0}, {0, 0});
  inner->setAnchors({0, 0}, {1, 1});
  // No tick follows, and the hidden parent was inactive in the last one, so reading the inner
  // width has to lay out the parent first to see the 300.
  hidden->setSizeDelta({300, 100});
  EXPECT_EQ(inner->rect().width, 300);
}

}  // namespace
}  // namespace bingo::engine::ui
