#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/ui/geometry.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace bingo::engine::ui {
class Text;
}

namespace bingo::engine::sdl {

class TtfFontMetrics;

// The pictures of texts: each text's laid-out glyphs rendered once with SDL2_ttf into a texture
// at the pixel scale it is shown at, and rendered again only when its text, sizes, colours,
// layout or scale change. Glyphs are drawn at the positions of the text's mesh, so that markup,
// rich-text placeholders and wrapping look as the layout decided.
class TextTextureCache {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr std::size_t kMaxGlyphs = 4096;

  struct Entry {
    SDL_Texture* texture = nullptr;
    ui::Rect box;  // what the texture covers, in the text's local space
    std::uint64_t signature = 0;
    bool used = false;
  };

  TextTextureCache(SDL_Renderer* renderer, const TtfFontMetrics* fonts);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // Null when the text shows nothing or no font is available.
  const Entry* get(ui::Text& text, float pixelScale);
  // Frees the textures of texts not asked for since the last call.
  void endFrame();

  int renders() const { return renders_; }
  std::size_t size() const { return entries_.size(); }

 private:
  SDL_Surface* glyph(TTF_Font* font, char32_t codePoint, bool italic);
  bool render(ui::Text& text, float pixelScale, Entry& entry);

  SDL_Renderer* renderer_;
  const TtfFontMetrics* fonts_;
  std::unordered_map<const ui::Text*, Entry> entries_;
  std::map<std::tuple<TTF_Font*, char32_t, bool>, SDL_Surface*> glyphs_;
  int renders_ = 0;
};

}  // namespace bingo::engine::sdl
