/*
 * Draws into an SDL surface through a software renderer and copies the result out as packed RGBA
 * rows. The renderer works directly on the surface's memory, so both live and die together in one
 * object.
 */
#include "engine/sdl/offscreen_target.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace bingo::engine::sdl {

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height, std::string& error) {
  // Checked before any allocation. At the largest size a picture takes 8192 x 8192 x 4 = 268435456
  // bytes, which still fits a 32-bit int.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    error = "the picture size must be 1 to " + std::to_string(kMaxSide) + " pixels a side";
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("no picture of that size: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    error = std::string("the software renderer cannot start: ") + SDL_GetError();
    // No OffscreenTarget owns the surface yet, so it has to be freed by hand on this path.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(surface, renderer));
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer refers to the surface, so it must be destroyed first.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

int OffscreenTarget::width() const {
  return surface_->w;
}
int OffscreenTarget::height() const {
  return surface_->h;
}

PixelImage OffscreenTarget::pixels() const {
  PixelImage image;
  image.width = surface_->w;
  image.height = surface_->h;
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u);
  SDL_LockSurface(surface_);
  // Rows are copied one at a time because the surface's pitch may be larger than width * 4, while
  // the picture has no padding between rows.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(
        image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4u,
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch,
        static_cast<std::size_t>(image.width) * 4u);
  SDL_UnlockSurface(surface_);
  // Drawn pixels are opaque; the picture says so whatever the blending left in alpha.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace bingo::engine::sdl
