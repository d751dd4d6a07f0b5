/*
 * Keeps one SDL texture per text and renders it again when a hash over its content, font, scale
 * and mesh differs from the stored one. A render measures the visible glyph quads, blends cached
 * glyph surfaces into one picture and uploads it together with the local box it covers. Requests
 * mark entries as used, and endFrame frees the unmarked ones, so it belongs once after all the
 * requests of a frame.
 */
#include "engine/sdl/text_texture_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/text.h"

namespace bingo::engine::sdl {

namespace {

// 64-bit FNV-1a over raw bytes. `add` reads the memory of a value as it lies, so a type with
// padding bytes would give unsteady results.
struct Hash {
  std::uint64_t value = 1469598103934665603ull;
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

std::uint8_t toByte(float f) {
  if (!(f > 0.0f)) return 0;
  if (f >= 1.0f) return 255;
  return static_cast<std::uint8_t>(f * 255.0f + 0.5f);
}

// Draws a white glyph tinted by `color` over the picture, "over" in straight alpha.
void blendGlyph(const SDL_Surface& glyph, SDL_Surface& target, int left, int top, const ui::Color& color) {
  // Glyph pixels outside the target are skipped, so `left` and `top` may be negative.
  const std::uint8_t cr = toByte(color.r), cg = toByte(color.g), cb = toByte(color.b);
  const float ca = std::clamp(color.a, 0.0f, 1.0f);
  for (int y = 0; y < glyph.h; ++y) {
    int ty = top + y;
    if (ty < 0 || ty >= target.h) continue;
    // Rows are reached through the pitch, which counts bytes and may exceed width * 4.
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyph.pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * glyph.pitch);
    auto* dst = static_cast<std::uint8_t*>(target.pixels) + static_cast<std::ptrdiff_t>(ty) * target.pitch;
    for (int x = 0; x < glyph.w; ++x) {
      int tx = left + x;
      if (tx < 0 || tx >= target.w) continue;
      // The glyph is read as whole 32-bit words, where alpha is the top byte on any machine; the
      // target is addressed byte by byte instead.
      float sa = static_cast<float>(src[x] >> 24) / 255.0f * ca;  // ARGB8888
      if (sa <= 0.0f) continue;
      std::uint8_t* d = dst + tx * 4;  // RGBA32 byte order
      float da = d[3] / 255.0f;
      // Half-opaque over empty gives oa = 0.5 and the pure glyph colour; over an opaque pixel it
      // gives oa = 1 and the average of both. Since sa is above zero here, the division by oa in
      // `mix` holds.
      float oa = sa + da * (1.0f - sa);
      auto mix = [&](std::uint8_t s, std::uint8_t t) {
        return static_cast<std::uint8_t>((s * sa + t * da * (1.0f - sa)) / oa + 0.5f);
      };
      d[0] = mix(cr, d[0]);
      d[1] = mix(cg, d[1]);
      d[2] = mix(cb, d[2]);
      d[3] = static_cast<std::uint8_t>(oa * 255.0f + 0.5f);
    }
  }
}

}  // namespace

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, const TtfFontMetrics* fonts)
    : renderer_(renderer), fonts_(fonts) {}

// The texts used as keys are not touched, so they may be gone already. Glyph surfaces can be null,
// which SDL_FreeSurface accepts.
TextTextureCache::~TextTextureCache() {
  for (auto& [text, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [key, surface] : glyphs_) SDL_FreeSurface(surface);
}

const TextTextureCache::Entry* TextTextureCache::get(ui::Text& text, float pixelScale) {
  if (!fonts_ || !fonts_->ready() || !(pixelScale > 0.0f) || !std::isfinite(pixelScale)) return nullptr;
  const ui::TextMesh& mesh = text.mesh();
  Hash h;
  std::string_view source = text.laidOutText();
  h.bytes(source.data(), source.size());
  h.bytes(text.font().data(), text.font().size());
  h.add(text.fontSize());
  h.add(text.richText());
  h.add(pixelScale);
  // The vertices bring positions and colours into the signature, so a moved or recoloured glyph
  // causes a new render.
  h.bytes(mesh.vertices.data(), mesh.vertices.size() * sizeof(ui::UiVertex));
  Entry& entry = entries_[&text];
  // Marked even when nothing gets rendered, so the entry and its signature survive endFrame.
  entry.used = true;
  if (entry.signature != h.value) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    // The signature is stored before rendering, and a failed render leaves the texture null. A
    // text with nothing to show is therefore not tried again until something about it changes.
    entry.signature = h.value;
    render(text, pixelScale, entry);
  }
  return entry.texture ? &entry : nullptr;
}

// Clears the marks of the entries it keeps, so a second call without requests in between would
// free them all.
void TextTextureCache::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

// The cache owns the returned surface, and a later call may free it, so callers use it at once.
// Size and boldness are part of the font handle and need no place in the key.
SDL_Surface* TextTextureCache::glyph(TTF_Font* font, char32_t codePoint, bool italic) {
  auto key = std::make_tuple(font, codePoint, italic);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // A full cache is emptied as a whole; render has finished with one glyph before it asks for the
  // next.
  if (glyphs_.size() >= kMaxGlyphs) {
    for (auto& [k, surface] : glyphs_) SDL_FreeSurface(surface);
    glyphs_.clear();
  }
  // The font handle is shared with text measurement, so the italic style is added to the present
  // one for this glyph only and then put back.
  int style = TTF_GetFontStyle(font);
  if (italic) TTF_SetFontStyle(font, style | TTF_STYLE_ITALIC);
  SDL_Surface* rendered =
      TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255});
  if (italic) TTF_SetFontStyle(font, style);
  SDL_Surface* converted = nullptr;
  if (rendered) {
    converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
  }
  // A failed glyph is stored as null too and is not rendered again while it stays cached.
  glyphs_[key] = converted;
  return converted;
}

bool TextTextureCache::render(ui::Text& text, float pixelScale, Entry& entry) {
  const ui::TextMesh& mesh = text.mesh();
  std::vector<ui::TextChar> chars = ui::parseTextMarkup(text.laidOutText(), text.richText());
  // Each character owns four vertices, and the smaller count keeps the index inside both arrays.
  std::size_t count = std::min(chars.size(), mesh.vertices.size() / 4);
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  // Both loops below use this test, so the measured box fits the glyphs that get drawn.
  auto drawn = [&](std::size_t k) {
    const ui::TextChar& c = chars[k];
    return !c.markup && !c.quad && c.codePoint != U' ' && c.codePoint != U'\n' &&
           mesh.vertices[k * 4 + 1].position.x > mesh.vertices[k * 4].position.x;
  };
  for (std::size_t k = 0; k < count; ++k) {
    if (!drawn(k)) continue;
    const ui::UiVertex* v = &mesh.vertices[k * 4];
    minX = std::min(minX, v[0].position.x);
    maxX = std::max(maxX, v[1].position.x);
    maxY = std::max(maxY, v[0].position.y);
    minY = std::min(minY, v[3].position.y);
  }
  // With no drawn glyph the limits are still infinite the wrong way round, and both tests fail.
  if (!(maxX > minX) || !(maxY > minY)) return false;
  // A little room for glyphs that reach past their advance (italics, wide bold).
  float pad = static_cast<float>(text.fontSize()) * 0.25f;
  minX -= pad;
  maxX += pad;
  minY -= pad;
  maxY += pad;
  float scale = pixelScale;
  float longest = std::max(maxX - minX, maxY - minY) * scale;
  // A text that would need 8192 pixels is rendered at half scale; the box keeps its size, so the
  // texture is stretched when shown.
  if (longest > kMaxSide) scale *= kMaxSide / longest;
  int width = std::max(1, static_cast<int>(std::ceil((maxX - minX) * scale)));
  int height = std::max(1, static_cast<int>(std::ceil((maxY - minY) * scale)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  std::memset(surface->pixels, 0,
              static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(height));
  for (std::size_t k = 0; k < count; ++k) {
    if (!drawn(k)) continue;
    const ui::TextChar& c = chars[k];
    int size = c.size > 0 ? c.size : text.fontSize();
    int pixels = std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * scale)), 1, 1000);
    TTF_Font* font = fonts_->open(text.font(), pixels, c.bold);
    if (!font) continue;
    SDL_Surface* g = glyph(font, c.codePoint, c.italic);
    if (!g) continue;
    const ui::UiVertex* v = &mesh.vertices[k * 4];
    // The glyph's picture is one font height tall; its top sits at the top of its line box.
    int left = static_cast<int>(std::lround((v[0].position.x - minX) * scale));
    // Mesh y grows upwards and picture rows downwards: with maxY = 30, a glyph top of 20 and scale
    // 2, the glyph starts at row 20.
    int top = static_cast<int>(std::lround((maxY - v[0].position.y) * scale));
    blendGlyph(*g, *surface, left, top, v[0].color);
  }
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!entry.texture) return false;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  // The box includes the padding, which puts the glyphs back where the mesh has them.
  entry.box = ui::Rect{minX, minY, maxX - minX, maxY - minY};
  ++renders_;
  return true;
}

}  // namespace bingo::engine::sdl
