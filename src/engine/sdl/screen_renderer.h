#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/sdl/text_texture_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/geometry.h"
#include "engine/ui/texture_store.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace bingo::engine {
class World;
}

namespace bingo::engine::ui {
class Image;
class RawImage;
class Text;
}  // namespace bingo::engine::ui

namespace bingo::engine::sdl {

class TtfFontMetrics;

// Draws the screen model through an SDL renderer: every live canvas of a world, back to front,
// each in draw order — images (whole, 9-sliced, filled horizontally, vertically or radially),
// raw images and texts, multiplied by their tint and the alpha of the canvas groups around them,
// clipped by the rectangles of enclosing masks. It only reads the model. Pictures are uploaded
// once per texture revision; texts are drawn from cached textures (see TextTextureCache).
class ScreenRenderer {
 public:
  struct Stats {
    int drawnGraphics = 0;
    int textureUploads = 0;
  };

  // `fonts` may be null: texts are then not drawn.
  ScreenRenderer(SDL_Renderer* renderer, const ui::TextureStore& textures, const TtfFontMetrics* fonts);
  ~ScreenRenderer();
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;

  // Clears to the letter-box colour and draws the world's canvases.
  void draw(const World& world);
  void drawCanvas(ui::Canvas& canvas);

  const Stats& stats() const { return stats_; }
  const TextTextureCache& texts() const { return texts_; }

 private:
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    std::uint32_t revision = 0;
    int width = 0;
    int height = 0;
  };
  // The corners of a rectangle in texture fractions: u0, v0 top-left, u1, v1 bottom-right.
  struct Uv {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  };

  const Uploaded* upload(ui::TextureId id);
  void drawImage(ui::Image& image, const ui::Affine& toScreen, const ui::Color& color);
  void drawRawImage(ui::RawImage& image, const ui::Affine& toScreen, const ui::Color& color);
  void drawText(ui::Text& text, const ui::Affine& toScreen, const ui::Color& color);
  void addQuad(const ui::Affine& toScreen, const ui::Rect& local, const Uv& uv, const ui::Color& color);
  void addRadialFill(const ui::Image& image, const ui::Affine& toScreen, const ui::Rect& local, const Uv& uv,
                     const ui::Color& color);
  void flush(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  const ui::TextureStore& textures_;
  TextTextureCache texts_;
  std::unordered_map<ui::TextureId, Uploaded> uploaded_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<float> groupAlpha_;
  std::vector<ui::Rect> clips_;  // per mask entry: its clip in screen pixels
  Stats stats_;
};

}  // namespace bingo::engine::sdl
