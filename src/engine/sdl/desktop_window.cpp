/*
 * Runs an SDL window for the world: SDL events become input and application messages, and the
 * world's picture is drawn into a centred box with black bars around it. refreshSize works out
 * that box and the points-to-pixels scale; toScreen, toWindow, beginFrame and readPixels then
 * depend on them, so pointer positions and drawing agree. Within a frame the order is events,
 * world tick, text-input state, clear, draw, present. SDL's video subsystem stays initialised for
 * as long as the object lives.
 */
#include "engine/sdl/desktop_window.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>

#include "engine/input_event.h"
#include "engine/log.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/world.h"

namespace bingo::engine::sdl {

// An empty variable counts as unset. SDL counts subsystem starts, so the quit after the trial
// start undoes only that start and leaves an already open window running.
bool DesktopWindow::displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wayland || !*wayland)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Options& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Created only after SDL has started, because the destructor quits the subsystems: each later
  // early return then balances the start and frees whatever was made so far.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("the window cannot open: ") + SDL_GetError();
    return nullptr;
  }
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = std::string("no renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  // Asks what the renderer really got, since the software fallback has other flags than those
  // requested first. Both flags stay false if the query fails.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
    w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    logLine(LogLevel::Info, std::string("window: renderer ") + info.name + (w->vsync_ ? " with vsync" : ""));
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  // SDL may begin with text input on. Stopping it matches textInput_, which starts false;
  // otherwise syncTextInput(false) would return early and text events would keep coming.
  SDL_StopTextInput();
  w->refreshSize();
  return w;
}

// Also runs for a window that only partly opened, hence the null checks. The renderer goes before
// the window it draws to.
DesktopWindow::~DesktopWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopWindow::refreshSize() {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  // Without a drawable area the last box and scale stay, which also avoids dividing by zero below.
  if (dw <= 0 || dh <= 0) return;
  pointScale_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  float aspect = ui::Canvas::kReferenceWidth / ui::Canvas::kReferenceHeight;
  // Wider than the canvas: full height, bars left and right. With the 9:16 canvas, a 1600x960
  // drawable gives a 540x960 box at x = (1600 - 540) / 2 = 530. Otherwise the width is filled and
  // the bars are above and below.
  if (static_cast<float>(dw) / static_cast<float>(dh) > aspect) {
    boxH_ = dh;
    boxW_ = static_cast<int>(std::lround(static_cast<float>(dh) * aspect));
  } else {
    boxW_ = dw;
    boxH_ = static_cast<int>(std::lround(static_cast<float>(dw) / aspect));
  }
  boxX_ = (dw - boxW_) / 2;
  boxY_ = (dh - boxH_) / 2;
  ui::Screen::setSize(static_cast<float>(boxW_), static_cast<float>(boxH_));
}

// Scales points to drawable pixels, then moves the origin to the box's corner. With a scale of 2
// and boxX_ 530, point 400 becomes 800 - 530 = 270. Nothing is clamped, so a point on a bar lands
// outside the box.
void DesktopWindow::toScreen(float x, float y, float& sx, float& sy) const {
  sx = x * pointScale_ - static_cast<float>(boxX_);
  sy = y * pointScale_ - static_cast<float>(boxY_);
}

void DesktopWindow::toWindow(float sx, float sy, float& x, float& y) const {
  x = (sx + static_cast<float>(boxX_)) / pointScale_;
  y = (sy + static_cast<float>(boxY_)) / pointScale_;
}

bool DesktopWindow::handle(const SDL_Event& event, World& world) {
  InputEvent in;
  switch (event.type) {
    case SDL_QUIT:
      world.sendApplicationQuit();
      return false;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // Sent for every size change, including ones made by the program, not just by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          refreshSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          world.sendApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          world.sendApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          world.sendApplicationPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          world.sendApplicationPause(false);
          break;
        default:
          break;
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as touch events; their mouse copies are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      in.kind =
          event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
      // The mouse takes -1, which no touch can have, as touch ids are masked to be 0 or more.
      in.pointerId = -1;
      toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), in.x, in.y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      in.kind = InputEvent::Kind::PointerMove;
      in.pointerId = -1;
      toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), in.x, in.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      in.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                : event.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                             : InputEvent::Kind::PointerMove;
      // Finger ids are large numbers; touches need ids of 0 and up.
      in.pointerId = static_cast<int>(event.tfinger.fingerId & 0x3fffffff);
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      // Finger positions are fractions of the window, so they are multiplied up to points first,
      // the unit toScreen expects.
      toScreen(event.tfinger.x * static_cast<float>(ww), event.tfinger.y * static_cast<float>(wh), in.x,
               in.y);
      break;
    }
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          in.kind = InputEvent::Kind::Back;
          break;
        case SDLK_BACKSPACE:
          in.kind = InputEvent::Kind::Key;
          in.key = ui::InputField::kKeyBackspace;
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          in.kind = InputEvent::Kind::Key;
          in.key = ui::InputField::kKeyReturn;
          break;
        default:
          // Other keys post nothing here; typed characters come as SDL_TEXTINPUT instead.
          return true;
      }
      break;
    case SDL_TEXTINPUT:
      // Composed text arrives here once the composition is committed.
      in.kind = InputEvent::Kind::Text;
      in.text = event.text.text;
      break;
    default:
      return true;
  }
  world.postInput(std::move(in));
  return true;
}

// The comparison keeps the unsigned delay from wrapping when a frame overran. With a 0.020 s frame
// and 0.005 s spent, it sleeps about 15 ms; fractions of a millisecond are cut off.
void DesktopWindow::capFrameRate(std::uint64_t frameStart, double frameSeconds) {
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
}

bool DesktopWindow::frame(World& world, ScreenRenderer& renderer, float dt) {
  bool open = true;
  SDL_Event event;
  // A quit does not end the loop: the remaining events are still handled and this last frame is
  // ticked and drawn before false is returned.
  while (SDL_PollEvent(&event))
    if (!handle(event, world)) open = false;
  world.tick(dt);
  // Comes after the tick, so that a focus change made during it takes effect in the same frame.
  syncTextInput(ui::InputField::focusedField() != nullptr);
  beginFrame();
  renderer.draw(world);
  present();
  return open;
}

void DesktopWindow::syncTextInput(bool wanted) {
  if (wanted == textInput_) return;
  textInput_ = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void DesktopWindow::beginFrame() {
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect box{boxX_, boxY_, boxW_, boxH_};
  // From here SDL offsets drawing by the box's corner and clips it to the box, so the screen is
  // drawn from 0,0.
  SDL_RenderSetViewport(renderer_, &box);
}

void DesktopWindow::present() {
  SDL_RenderPresent(renderer_);
}

PixelImage DesktopWindow::readPixels() const {
  PixelImage image;
  // SDL reads within the current viewport when no rectangle is given, so it is widened to take in
  // the bars and set back to the box afterwards. A failed read gives an empty image.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) !=
      0)
    image = PixelImage{};
  SDL_Rect box{boxX_, boxY_, boxW_, boxH_};
  SDL_RenderSetViewport(renderer_, &box);
  return image;
}

}  // namespace bingo::engine::sdl
