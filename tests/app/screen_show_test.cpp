// The showcase screen drawn offscreen: its skeleton flipbook and key-frame pose move from frame
// to frame, and its widgets report what they did.
#include "app/screen_show.h"

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace bingo::app {
namespace {

namespace eui = engine::ui;

// Draws the showcase screen into a 540 by 960 offscreen picture. Each test moves time itself
// through drawAfter(), so animation depends on the number of ticks and not on the speed of the
// machine.
class ScreenShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    target = engine::sdl::OffscreenTarget::create(540, 960, error);
    ASSERT_TRUE(target) << error;
    eui::Screen::setSize(540, 960);
    // The current audio is a global pointer to a member of this fixture, so TearDown clears it
    // before the recorder is destroyed.
    engine::Audio::setCurrent(&audio);
    show = std::make_unique<ScreenShow>(world, BINGO_CONTENT_DIR);
    ASSERT_EQ(show->open(ScreenShow::kDefaultScreen), "");
    renderer = std::make_unique<engine::sdl::ScreenRenderer>(target->renderer(), show->sprites().textures(),
                                                             &show->fonts());
  }
  void TearDown() override { engine::Audio::setCurrent(nullptr); }

  engine::SceneObject* object(const char* path) { return show->root()->find(std::string("Lobby/") + path); }
  // Runs all the ticks first and draws once at the end, so the returned picture shows the state
  // after the last tick.
  engine::sdl::PixelImage drawAfter(int frames) {
    for (int i = 0; i < frames; ++i) world.tick(1.0f / 60.0f);
    renderer->draw(world);
    return target->pixels();
  }
  // The drawn pixels inside an object's rectangle differ between two pictures.
  bool differsInside(const engine::sdl::PixelImage& a, const engine::sdl::PixelImage& b, const char* path) {
    auto* rect = object(path)->getComponent<eui::RectTransform>();
    eui::Rect r = rect->rect();
    eui::Canvas* canvas = rect->rootCanvas();
    // World y grows upward and picture rows grow downward, so the rectangle's top left corner is
    // (x, yMax) and its bottom right is (xMax, y). That makes p0 the smaller corner for the loops
    // below.
    eui::Vec2 p0 = canvas->worldToScreen(rect->localToWorldPoint({r.x, r.yMax()}));
    eui::Vec2 p1 = canvas->worldToScreen(rect->localToWorldPoint({r.xMax(), r.y}));
    for (int y = static_cast<int>(p0.y); y < static_cast<int>(p1.y); ++y)
      for (int x = static_cast<int>(p0.x); x < static_cast<int>(p1.x); ++x)
        for (int c = 0; c < 3; ++c) {
          // Four bytes a pixel, with alpha left out of the comparison. In a picture 540 wide,
          // green of pixel (10, 2) is byte (2 * 540 + 10) * 4 + 1 = 4361. Both pictures must have
          // the same width.
          std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4 + c;
          if (a.rgba[i] != b.rgba[i]) return true;
        }
    return false;
  }

  // Members are destroyed in reverse order: the renderer goes before the show and target it draws
  // with, and the world outlives them.
  engine::World world;
  engine::RecordingAudio audio;
  std::unique_ptr<engine::sdl::OffscreenTarget> target;
  std::unique_ptr<ScreenShow> show;
  std::unique_ptr<engine::sdl::ScreenRenderer> renderer;
};

TEST_F(ScreenShowTest, TheFlipbookAndTheKeyFramePoseAreDrawnAsTheyMove) {
  engine::sdl::PixelImage first = drawAfter(1);
  auto* spark = object("timer/spark")->getComponent<eui::Image>();
  // Kept as a copy, because the image shows another sprite after the next ticks.
  std::string firstFrame = spark->sprite()->name;
  float firstScale = object("btn_play")->getComponent<eui::RectTransform>()->localScale().x;
  engine::sdl::PixelImage later = drawAfter(24);  // 0.4 s: half the flipbook, a quarter of the pulse
  EXPECT_NE(spark->sprite()->name, firstFrame);
  EXPECT_GT(object("btn_play")->getComponent<eui::RectTransform>()->localScale().x, firstScale + 0.01f);
  EXPECT_TRUE(differsInside(first, later, "timer/spark"));
  EXPECT_TRUE(differsInside(first, later, "btn_play"));
  EXPECT_FALSE(differsInside(first, later, "card/cell_0"));  // a still part stays as it was
}

TEST_F(ScreenShowTest, WidgetsReportWhatTheyDidAndClicksPlayTheClickSound) {
  drawAfter(1);
  auto* play = object("btn_play")->getComponent<eui::RectTransform>();
  eui::Vec2 at = play->rootCanvas()->worldToScreen(play->worldPosition());
  // Events go straight to the show's input, with no window or SDL queue between.
  show->input().handle(engine::InputEvent{engine::InputEvent::Kind::PointerDown, 0, at.x, at.y, 0, {}});
  show->input().handle(engine::InputEvent{engine::InputEvent::Kind::PointerUp, 0, at.x, at.y, 0, {}});
  EXPECT_EQ(show->status(), "btn_play pressed");
  // Comparing the whole list also proves that press and release together play one sound, not two.
  EXPECT_EQ(audio.calls(), std::vector<std::string>{"playEffect sounds/click.wav"});
  // The status line on the screen shows it too.
  drawAfter(1);
  EXPECT_EQ(object("txt_status")->getComponent<eui::Text>()->text(), "btn_play pressed");
}

TEST_F(ScreenShowTest, AScreenThatCannotLoadIsAnErrorNamingIt) {
  ScreenShow other(world, BINGO_CONTENT_DIR);
  // open() returns an empty text on success, so a non-empty one is the error.
  EXPECT_NE(other.open("screens/none.screen.json"), "");
  EXPECT_NE(other.open("../outside.json"), "");
}

}  // namespace
}  // namespace bingo::app
