/*
 * Runs the helpers that work on widgets against a real canvas, driving time by ticks and input by
 * hand-made pointer events. The fixture builds one canvas on a 1080 by 1920 screen, and the tests
 * hang their rectangles, texts and buttons under it. Expected sizes and texts follow from that
 * screen size and from fixed font metrics, so changing either shifts the numbers in several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_trigger.h"
#include "foundation/game_tool.h"
#include "tests/support/frame_fixture.h"

namespace bingo::foundation {
namespace {

namespace ui = engine::ui;

// Here testing means bingo::testing, found before the global testing namespace because the
// enclosing namespace is searched first.
class GameToolScreen : public testing::FrameFixture {
 protected:
  GameToolScreen() {
    ui::Screen::setSize(1080, 1920);
    root = world.createObject("canvas");
    root->addComponent<ui::RectTransform>();
    root->addComponent<ui::Canvas>();
  }
  // The size delta equals the real size only while the anchors coincide; a test that spreads the
  // anchors gets a size relative to the canvas.
  ui::RectTransform* rect(Vector2 size) {
    auto* r = world.createObject("r", root)->addComponent<ui::RectTransform>();
    r->setSizeDelta({size.x, size.y});
    return r;
  }
  ui::Text* text(Vector2 size) {
    auto* t = rect(size)->object().addComponent<ui::Text>();
    t->setFontSize(20);  // fixed metrics: 10 wide, 20 high
    return t;
  }
  engine::SceneObject* root = nullptr;
};

TEST_F(GameToolScreen, SetTextValueCountsNumbersOverOneSecondAndShowsOtherTextsAtOnce) {
  ui::Text* t = text({400, 40});
  GameTool::SetTextValue(t, "$", "0", "1000");
  std::vector<std::string> shown{t->text()};
  // Each tick is a quarter of the one-second count, so the value rises by 250 a step. The fifth
  // tick shows that it stops at the end value.
  for (int i = 0; i < 5; ++i) {
    world.tick(0.25f);
    shown.push_back(t->text());
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"$0.00", "$250.00", "$500.00", "$750.00", "$1,000.00", "$1,000.00"}));

  GameTool::SetTextValue(t, "$", "0", "50");
  world.tick(0.25f);
  // "lots" is no number, so it is shown at once behind its prefix. The count to 50 still has 0.75
  // seconds left and must be cancelled, or the next ticks would overwrite this text.
  GameTool::SetTextValue(t, "Win: ", "12", "lots");  // replaces the running count
  EXPECT_EQ(t->text(), "Win: lots");
  world.tick(0.5f);
  world.tick(0.5f);
  EXPECT_EQ(t->text(), "Win: lots");
}

TEST_F(GameToolScreen, SetTextWithEllipsisCutsWhatTheWidgetCannotShow) {
  ui::Text* t = text({100, 20});  // one line of ten characters
  // Ten characters fit, so the cut keeps nine and adds three dots. Exactly ten characters, as in
  // the next case, stay whole.
  GameTool::SetTextWithEllipsis(t, "abcdefghijklmno");
  EXPECT_EQ(t->text(), "abcdefghi...");
  GameTool::SetTextWithEllipsis(t, "abcdefghij");
  EXPECT_EQ(t->text(), "abcdefghij");
  // The cut counts characters, not bytes: nine of the thirteen remain.
  GameTool::SetTextWithEllipsis(t, "日本語のテキストです、長い");
  EXPECT_EQ(t->text(), "日本語のテキストで...");
}

TEST_F(GameToolScreen, SetRectTransformSizeGrowsAroundThePivot) {
  ui::RectTransform* r = rect({100, 100});
  r->setPivot({0, 1});  // top-left corner stays
  GameTool::SetRectTransformSize(r, Vector2{200, 50});
  EXPECT_EQ(r->size(), (ui::Vec2{200, 50}));
  EXPECT_EQ(r->offsetMin(), (ui::Vec2{0, -50}));
  EXPECT_EQ(r->offsetMax(), (ui::Vec2{200, 0}));

  ui::RectTransform* stretched = rect({0, 0});
  // Anchors at opposite corners make the rectangle fill the 1080 by 1920 canvas. Shrinking it to
  // 1000 by 1000 takes 80 off the width and 920 off the height, half at each edge: 40 and 460.
  stretched->setAnchors({0, 0}, {1, 1});
  GameTool::SetRectTransformSize(stretched, Vector2{1000, 1000});  // centred pivot: both edges move
  EXPECT_EQ(stretched->size(), (ui::Vec2{1000, 1000}));
  EXPECT_EQ(stretched->offsetMin(), (ui::Vec2{40, 460}));
  EXPECT_EQ(stretched->offsetMax(), (ui::Vec2{-40, -460}));
}

TEST_F(GameToolScreen, ScreenSizeIsTheMainCanvasInCanvasUnits) {
  // The canvas keeps a width of 1080 units, so the scale is 1080 / 1000 = 1.08 and the height is
  // 2170 * 1.08 = 2343.6.
  ui::Screen::setSize(1000, 2170);
  EXPECT_FLOAT_EQ(GameTool::ScreenWidth(), 1080);
  EXPECT_FLOAT_EQ(GameTool::ScreenHeight(), 2343.6f);
  // Without an active canvas both sizes are 0, so callers that divide by them must check first.
  root->setActive(false);
  EXPECT_EQ(GameTool::ScreenWidth(), 0);
  EXPECT_EQ(GameTool::ScreenHeight(), 0);
}

TEST_F(GameToolScreen, PreventMultipleClicksHoldsTheButtonForRealTimeEvenWhilePaused) {
  auto* button = rect({100, 100})->object().addComponent<ui::Button>();
  int clicks = 0;
  button->onClick().add([&] { ++clicks; });
  GameTool::PreventMultipleClicks(button, 1.5f);
  // With the game paused, only a hold measured in real time can end. Presses at 0 and 1.0 seconds
  // are swallowed, and the one at 1.6 counts.
  GameTool::PauseGame();
  button->press();
  world.tick(1.0f);
  button->press();
  EXPECT_EQ(clicks, 0);
  world.tick(0.6f);
  button->press();
  EXPECT_EQ(clicks, 1);
  GameTool::RestartGame();

  // A button destroyed before its time is up is simply gone.
  GameTool::PreventMultipleClicks(button, 1.0f);
  world.destroy(&button->object());
  // This goes past the one-second hold, so its end comes due when the button no longer exists.
  world.tick(2.0f);
}

TEST_F(GameToolScreen, AddEventTriggerAddsATriggerPerCallForItsEventKind) {
  ui::RectTransform* r = rect({100, 100});
  r->object().addComponent<ui::Image>();
  std::vector<std::string> calls;
  GameTool::AddEventTrigger(ui::PointerEventKind::Click, &r->object(),
                            [&](const ui::PointerEventData&) { calls.push_back("click"); });
  GameTool::AddEventTrigger(ui::PointerEventKind::Down, &r->object(), [&](const ui::PointerEventData& d) {
    calls.push_back("down " + std::to_string(d.pointerId));
  });
  // A null target is ignored: "x" must not show up in the calls.
  GameTool::AddEventTrigger(ui::PointerEventKind::Down, nullptr,
                            [&](const ui::PointerEventData&) { calls.push_back("x"); });
  ui::PointerInput input(world);
  // The point (540, 960) is the middle of the screen, where the rectangle lies.
  input.handle(engine::InputEvent{engine::InputEvent::Kind::PointerDown, 3, 540, 960, 0, {}});
  input.handle(engine::InputEvent{engine::InputEvent::Kind::PointerUp, 3, 540, 960, 0, {}});
  // The order follows the events, not the registration: the click comes only with the release,
  // although its handler was added first.
  EXPECT_EQ(calls, (std::vector<std::string>{"down 3", "click"}));
  EXPECT_EQ(r->object().componentCount(), 4u);  // rectangle, image, two triggers
}

}  // namespace
}  // namespace bingo::foundation
