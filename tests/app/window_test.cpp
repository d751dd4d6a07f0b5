// The client's window on a real display (under Xvfb in CI): mouse and keyboard events go through
// SDL's event queue, as a player's would.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screen_show.h"
#include "engine/sdl/desktop_window.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "tests/support/reference_image.h"

namespace bingo::app {
namespace {

namespace eui = engine::ui;
using engine::sdl::DesktopWindow;

// Opens a real window with the lobby screen in it for each test and sends input as SDL events. The
// mouse, key and text helpers only queue an event; nothing reacts to it until frames run.
class WindowTest : public ::testing::Test {
 protected:
  // Skipping or a fatal failure here keeps the test body from running, but gtest still calls
  // TearDown, which copes with the pointers that are still null.
  void SetUp() override {
    if (!DesktopWindow::displayAvailable())
      GTEST_SKIP() << "no display: window tests need DISPLAY or xvfb-run (installed by scripts/setup)";
    std::string error;
    window = DesktopWindow::open(DesktopWindow::Options{}, error);
    ASSERT_TRUE(window) << error;
    show = std::make_unique<ScreenShow>(world, BINGO_CONTENT_DIR);
    ASSERT_EQ(show->open(ScreenShow::kDefaultScreen), "");
    // Created last because it borrows the window's SDL renderer and the show's textures and fonts.
    renderer = std::make_unique<engine::sdl::ScreenRenderer>(window->renderer(), show->sprites().textures(),
                                                             &show->fonts());
    frames(3);
  }
  void TearDown() override {
    // Released in the reverse order of creation, so that the renderer goes before the textures and
    // fonts it borrows, and the window with its SDL renderer goes last.
    renderer.reset();
    show.reset();
    window.reset();
  }

  // Runs frames as the client's loop does; false once the window was asked to close.
  bool frames(int n) {
    bool open = true;
    // The frame call stands left of the && so that it runs on every turn. The other way round, the
    // first close request would stop all later frames.
    for (int i = 0; i < n; ++i) open = window->frame(world, *renderer, 1.0f / 60.0f) && open;
    return open;
  }

  engine::SceneObject* object(const char* path) { return show->root()->find(std::string("Lobby/") + path); }

  // Window coordinates of a point of an object, given in fractions of its rectangle.
  SDL_Point pointOf(const char* path, float fx = 0.5f, float fy = 0.5f) {
    auto* rect = object(path)->getComponent<eui::RectTransform>();
    eui::Rect r = rect->rect();
    eui::Vec2 inWorld = rect->localToWorldPoint({r.x + r.width * fx, r.y + r.height * fy});
    // Three spaces are crossed here: the object's own rectangle, the canvas world, and the screen
    // box, which is then mapped to window points. The result is cut to whole points because SDL
    // mouse events carry integers.
    eui::Vec2 screen = rect->rootCanvas()->worldToScreen(inWorld);
    float x = 0, y = 0;
    window->toWindow(screen.x, screen.y, x, y);
    return SDL_Point{static_cast<int>(x), static_cast<int>(y)};
  }

  void mouse(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window->window());
      e.motion.x = p.x;
      e.motion.y = p.y;
    } else {
      e.button.windowID = SDL_GetWindowID(window->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = p.x;
      e.button.y = p.y;
    }
    // SDL returns 1 only when the event was queued, and 0 when a filter dropped it. A failure here
    // ends this helper but not the test that called it.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void click(SDL_Point p) {
    mouse(SDL_MOUSEMOTION, p);
    mouse(SDL_MOUSEBUTTONDOWN, p);
    // A frame runs between press and release, so that the press is handled in a frame of its own
    // before the release arrives.
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, p);
    frames(1);
  }
  void key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window->window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window->window());
    // The event holds a fixed array of 32 bytes, so text longer than 31 bytes would be cut short.
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  testing::Pixel pixel(SDL_Point p) {
    engine::sdl::PixelImage shot = window->readPixels();
    return testing::pixelAt(shot, p.x, p.y);
  }

  // Declared first and so destroyed last, as the show works on this world.
  engine::World world;
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<ScreenShow> show;
  std::unique_ptr<engine::sdl::ScreenRenderer> renderer;
};

// Window points to canvas-box pixels in windows that are not 9:16, so that the box is centred
// between bars. Worked by hand from the 9:16 canvas (1080 x 1920): an 800 x 960 window holds a box
// 960 x 9 / 16 = 540 wide, (800 - 540) / 2 = 130 from the left; a 540 x 1200 window one
// 540 x 16 / 9 = 960 high, (1200 - 960) / 2 = 120 from the top. A finger's place is a fraction of
// the window.
TEST(WindowPointMapping, LetterBoxedLeftAndRightOrAboveAndBelow) {
  if (!DesktopWindow::displayAvailable())
    GTEST_SKIP() << "no display: window tests need DISPLAY or xvfb-run (installed by scripts/setup)";
  struct Point {
    SDL_Point window;
    float fingerX, fingerY;  // the same place as a fraction of the window
    eui::Vec2 box;
  };
  const struct {
    int width, height;
    std::vector<Point> points;
  } cases[] = {
      {800,
       960,
       {{{130, 0}, 130.0f / 800, 0.0f, {0, 0}},              // the box's top-left corner
        {{670, 960}, 670.0f / 800, 1.0f, {540, 960}},        // its bottom-right corner
        {{400, 480}, 0.5f, 0.5f, {270, 480}},                // the middle
        {{20, 100}, 20.0f / 800, 100.0f / 960, {-110, 100}}}},  // on the left bar: outside the box
      {540,
       1200,
       {{{0, 120}, 0.0f, 0.1f, {0, 0}},
        {{540, 1080}, 1.0f, 0.9f, {540, 960}},
        {{270, 600}, 0.5f, 0.5f, {270, 480}},
        {{100, 60}, 100.0f / 540, 0.05f, {100, -60}}}},  // on the top bar
  };
  // This test does not use the fixture, since it needs a window of its own size for each case and
  // only the mapping, without a screen loaded.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    std::string error;
    auto window = DesktopWindow::open(DesktopWindow::Options{c.width, c.height, "mapping"}, error);
    ASSERT_TRUE(window) << error;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    SDL_GetRendererOutputSize(window->renderer(), &dw, &dh);
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    ASSERT_EQ(dw, c.width) << "one pixel per point";
    // The screen size is that of the box, not of the window, so it is the same in both cases.
    EXPECT_EQ(eui::Screen::size(), (eui::Vec2{540, 960}));
    engine::World world;
    std::vector<engine::InputEvent> seen;
    world.setInputHandler([&](const engine::InputEvent& e) { seen.push_back(e); });
    for (const Point& p : c.points) {
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = p.window.x;
      e.button.y = p.window.y;
      ASSERT_TRUE(window->handle(e, world));
      SDL_Event f{};
      f.type = SDL_FINGERDOWN;
      f.tfinger.x = p.fingerX;
      f.tfinger.y = p.fingerY;
      ASSERT_TRUE(window->handle(f, world));
      // The two events reach the handler during this tick, which passes no time. The mouse press
      // and the finger must both arrive and land on the same box position: for the finger on the
      // top bar, 0.05 x 1200 - 120 = -60.
      world.tick(0.0f);
      ASSERT_EQ(seen.size(), 2u);
      for (const auto& in : seen) {
        EXPECT_EQ(in.kind, engine::InputEvent::Kind::PointerDown);
        EXPECT_NEAR(in.x, p.box.x, 1e-3f) << p.window.x << ", " << p.window.y;
        EXPECT_NEAR(in.y, p.box.y, 1e-3f) << p.window.x << ", " << p.window.y;
      }
      // Without this, the next point would find four events instead of two.
      seen.clear();
      float x = 0, y = 0;
      // The way back must give the window point again, also for places on the bars, where box
      // coordinates are negative.
      window->toWindow(p.box.x, p.box.y, x, y);
      EXPECT_NEAR(x, static_cast<float>(p.window.x), 1e-3f);
      EXPECT_NEAR(y, static_cast<float>(p.window.y), 1e-3f);
    }
  }
}

TEST_F(WindowTest, AMouseClickRunsTheButtonsHandlerAndThePressShowsItsPressedLook) {
  int clicks = 0;
  object("btn_play")->getComponent<eui::Button>()->onClick().add([&] { ++clicks; });
  SDL_Point face = pointOf("btn_play", 0.12f, 0.5f);  // on the face, clear of the label
  // The untouched colour is read before the pointer moves over the button, as the base for both
  // comparisons below.
  testing::Pixel normal = pixel(face);
  mouse(SDL_MOUSEMOTION, face);
  mouse(SDL_MOUSEBUTTONDOWN, face);
  frames(2);
  testing::Pixel pressed = pixel(face);
  EXPECT_LT(pressed.g, normal.g - 30) << "the pressed tint darkens the button";
  // Holding the button down must not count as a click; only the release over the button runs the
  // handler.
  EXPECT_EQ(clicks, 0);
  mouse(SDL_MOUSEBUTTONUP, face);
  frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(show->status(), "btn_play pressed");
  EXPECT_NEAR(pixel(face).g, normal.g, 30);
}

TEST_F(WindowTest, TypedTextGoesToTheFocusedFieldAndReturnOrEscapeEndTheEdit) {
  click(pointOf("input_name"));
  ASSERT_TRUE(eui::InputField::focusedField());
  EXPECT_TRUE(SDL_IsTextInputActive());
  // These events wait in the queue and are handled in order by the one frame below: "Ann" loses
  // its last letter to become "An", the "a" makes it "Ana", and Return ends the edit.
  type("Ann");
  key(SDLK_BACKSPACE);
  type("a");
  key(SDLK_RETURN);
  frames(1);
  EXPECT_EQ(object("input_name")->getComponent<eui::InputField>()->text(), "Ana");
  EXPECT_EQ(show->status(), "input_name: \"Ana\"");

  click(pointOf("input_name"));
  key(SDLK_ESCAPE);
  frames(2);
  EXPECT_FALSE(eui::InputField::focusedField());
  EXPECT_FALSE(SDL_IsTextInputActive());
  key(SDLK_ESCAPE);  // with nothing to end, Escape is the back key
  frames(1);
  EXPECT_EQ(show->status(), "back");
}

TEST_F(WindowTest, TheDropdownTogglesAndTheScrollViewWorkByMouse) {
  click(pointOf("dropdown_room"));
  auto* dropdown = object("dropdown_room")->getComponent<eui::Dropdown>();
  ASSERT_TRUE(dropdown->isExpanded());
  // The list opens above the dropdown; its second row is "Speed room".
  engine::SceneObject* row = object("dropdown_room")->find("Dropdown List/Viewport/Content")->child(2);
  ASSERT_TRUE(row);
  auto* rowRect = row->getComponent<eui::RectTransform>();
  eui::Vec2 screen = rowRect->rootCanvas()->worldToScreen(rowRect->worldPosition());
  float x = 0, y = 0;
  window->toWindow(screen.x, screen.y, x, y);
  click(SDL_Point{static_cast<int>(x), static_cast<int>(y)});
  frames(1);
  EXPECT_FALSE(dropdown->isExpanded());
  // The row clicked is child 2 of the list but gives value 1, so child indexes run one ahead of
  // the dropdown's values.
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(show->status(), "dropdown_room: Speed room");

  click(pointOf("options/tgl_music"));
  EXPECT_EQ(show->status(), "tgl_music on");

  // Dragging the ball strip to the left scrolls it.
  auto* content = object("balls/content")->getComponent<eui::RectTransform>();
  float before = content->anchoredPosition().x;
  SDL_Point from = pointOf("balls", 0.8f, 0.5f), to = pointOf("balls", 0.2f, 0.5f);
  mouse(SDL_MOUSEMOTION, from);
  mouse(SDL_MOUSEBUTTONDOWN, from);
  frames(1);
  // Six moves go in before one frame handles them all. Multiplying before dividing keeps the
  // integer steps even and ends exactly on the target: over a distance of -300 the offsets are
  // -50, -100 and so on to -300.
  for (int i = 1; i <= 6; ++i) mouse(SDL_MOUSEMOTION, SDL_Point{from.x + (to.x - from.x) * i / 6, from.y});
  frames(1);
  mouse(SDL_MOUSEBUTTONUP, to);
  frames(1);
  // Scrolling left lowers the content's x. The margin of 50 tells a real drag from a small shift.
  EXPECT_LT(content->anchoredPosition().x, before - 50);
}

TEST_F(WindowTest, TheCloseButtonEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // One frame is enough: it takes the quit event from the queue and reports that the window should
  // close.
  EXPECT_FALSE(frames(1));
}

}  // namespace
}  // namespace bingo::app
