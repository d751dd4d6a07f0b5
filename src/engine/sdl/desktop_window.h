#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdl/png_file.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace bingo::engine {
class World;
}

namespace bingo::engine::sdl {

class ScreenRenderer;

// The desktop window: portrait, resizable, high-DPI aware, with SDL's renderer (accelerated
// with vsync where present, software otherwise). The portrait canvas is letter-boxed into it:
// the screen the canvases see is the largest 9:16 box centred in the drawable area.
class DesktopWindow {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  struct Options {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::string title = "bingo-client";
  };

  // Whether a window can open here: a display is named and SDL's video starts on it.
  static bool displayAvailable();
  // Null, with the reason in `error`, when there is no display or SDL cannot open a window.
  static std::unique_ptr<DesktopWindow> open(const Options& options, std::string& error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool accelerated() const { return accelerated_; }
  bool vsync() const { return vsync_; }

  // One frame of the client's loop: the queued events, the world's tick by dt, text input
  // following the focus, the drawing. False once the window was asked to close.
  bool frame(World& world, ScreenRenderer& renderer, float dt);
  // Reads the drawable size and sets the letter box and the model's screen size to it.
  void refreshSize();
  // Turns one SDL event into the world's input and application events. False for a quit.
  bool handle(const SDL_Event& event, World& world);
  // Starts or stops SDL's text input (and its composition window) with the input focus.
  void syncTextInput(bool wanted);
  // Clears the bars, sets the letter box as the drawing area; draw the screen after it.
  void beginFrame();
  void present();
  // Sleeps out the rest of a frame that began at frameStart (SDL_GetPerformanceCounter) so that a
  // loop runs at most one frame per frameSeconds, also where vsync is claimed but does not wait
  // (a virtual display).
  static void capFrameRate(std::uint64_t frameStart, double frameSeconds);
  // Window coordinates (points) of a pixel of the letter box.
  void toWindow(float sx, float sy, float& x, float& y) const;
  // The drawable area as it is now (what a screenshot of the window shows).
  PixelImage readPixels() const;

 private:
  DesktopWindow() = default;
  // Window coordinates (points) to letter-box pixels.
  void toScreen(float x, float y, float& sx, float& sy) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool accelerated_ = false;
  bool vsync_ = false;
  bool textInput_ = false;
  int boxX_ = 0, boxY_ = 0, boxW_ = kDefaultWidth, boxH_ = kDefaultHeight;
  float pointScale_ = 1.0f;  // drawable pixels per window point
};

}  // namespace bingo::engine::sdl
