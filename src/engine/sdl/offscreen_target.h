#pragma once

#include <memory>
#include <string>

#include "engine/sdl/png_file.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace bingo::engine::sdl {

// A software renderer drawing into a picture in memory: needs no display, for screenshots,
// tests and benchmarks.
class OffscreenTarget {
 public:
  static constexpr int kMaxSide = 8192;

  // Null, with the reason in `error`, for a bad size or when SDL cannot make the renderer.
  static std::unique_ptr<OffscreenTarget> create(int width, int height, std::string& error);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  int width() const;
  int height() const;
  // What has been drawn so far.
  PixelImage pixels() const;

 private:
  OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer) : surface_(surface), renderer_(renderer) {}
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

}  // namespace bingo::engine::sdl
