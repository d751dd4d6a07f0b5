/*
 * Rasterizes anti-aliased shapes and text into a float picture in memory, then converts it to
 * 8-bit RGBA. A shape walks the pixels of its bounding box, turns the distance from its edge into
 * a coverage, and passes pixel, colour and coverage to one blending routine, which clips and
 * composites; shapes may therefore hang over the picture's edge. Drawing order matters, because
 * later shapes cover earlier ones. Text needs SDL_ttf started and the bold font opened, which the
 * first readiness check does; the opened fonts are shared between painters.
 */
#include "tools/art/art_painter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace bingo::tools {

namespace {

constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// A size that cannot be opened is stored as null, so it is not tried again. The fonts stay open
// for the life of the process.
TTF_Font* boldFont(int size) {
  static std::map<int, TTF_Font*> fonts;
  if (auto it = fonts.find(size); it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(kBoldFont, size);
  fonts[size] = f;
  return f;
}

}  // namespace

Rgba hex(unsigned rgb, float alpha) {
  return Rgba{static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
              static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Rgba mix(const Rgba& p, const Rgba& q, float t) {
  t = clamp01(t);
  return Rgba{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

bool ArtPainter::fontsReady() {
  // The static runs this once, and a failure sticks as well. TTF_Init has to come first, since no
  // font opens before it.
  static bool ready = TTF_Init() == 0 && boldFont(16) != nullptr;
  return ready;
}

ArtPainter::ArtPainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

void ArtPainter::blend(int x, int y, const Rgba& c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float sa = c.a * clamp01(coverage);
  if (sa <= 0.0f) return;
  Rgba& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // Example: white at alpha 0.5 over opaque black gives oa = 0.5 + 1 * 0.5 = 1 and a grey of 0.5.
  // The early return above keeps oa over zero for the division.
  float oa = sa + d.a * (1.0f - sa);
  auto over = [&](float s, float t) { return (s * sa + t * d.a * (1.0f - sa)) / oa; };
  d = Rgba{over(c.r, d.r), over(c.g, d.g), over(c.b, d.b), oa};
}

void ArtPainter::roundedRect(float x, float y, float w, float h, float radius,
                             const std::function<Rgba(float)>& color) {
  // A radius larger than half a side would make the corner arcs overlap: 34 on a rectangle 20 high
  // becomes 10.
  radius = std::min({radius, w * 0.5f, h * 0.5f});
  float cx = x + w * 0.5f, cy = y + h * 0.5f;
  for (int py = static_cast<int>(std::floor(y)); py <= static_cast<int>(std::ceil(y + h)); ++py) {
    for (int px = static_cast<int>(std::floor(x)); px <= static_cast<int>(std::ceil(x + w)); ++px) {
      // qx and qy measure how far the pixel's centre lies beyond the inner box where the corner
      // arcs have their centres. d is then the signed distance to the outline, negative inside.
      // Coverage 0.5 - d gives 0.5 on the edge, 1 from half a pixel inside and 0 from half a pixel
      // outside.
      float qx = std::abs(static_cast<float>(px) + 0.5f - cx) - (w * 0.5f - radius);
      float qy = std::abs(static_cast<float>(py) + 0.5f - cy) - (h * 0.5f - radius);
      float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
      blend(px, py, color(clamp01((static_cast<float>(py) + 0.5f - y) / h)), 0.5f - d);
    }
  }
}

void ArtPainter::roundedRect(float x, float y, float w, float h, float radius, const Rgba& color) {
  roundedRect(x, y, w, h, radius, [&](float) { return color; });
}

void ArtPainter::circle(float cx, float cy, float radius, const std::function<Rgba(float, float)>& color,
                        float inner) {
  for (int py = static_cast<int>(std::floor(cy - radius)); py <= static_cast<int>(std::ceil(cy + radius));
       ++py) {
    for (int px = static_cast<int>(std::floor(cx - radius)); px <= static_cast<int>(std::ceil(cx + radius));
         ++px) {
      float dist = std::hypot(static_cast<float>(px) + 0.5f - cx, static_cast<float>(py) + 0.5f - cy);
      // The smaller of the outer and inner edge coverage wins. For radius 78 and inner 62, a
      // centre at distance 62 gets min(16.5, 0.5) = 0.5.
      float coverage = std::min(radius - dist + 0.5f, inner > 0.0f ? dist - inner + 0.5f : 1.0f);
      float u = (static_cast<float>(px) + 0.5f - (cx - radius)) / (2.0f * radius);
      float v = (static_cast<float>(py) + 0.5f - (cy - radius)) / (2.0f * radius);
      blend(px, py, color(u, v), coverage);
    }
  }
}

void ArtPainter::circle(float cx, float cy, float radius, const Rgba& color, float inner) {
  circle(
      cx, cy, radius, [&](float, float) { return color; }, inner);
}

void ArtPainter::text(const std::string& utf8, float cx, float cy, int size, const Rgba& color) {
  if (!fontsReady()) return;
  TTF_Font* font = boldFont(size);
  if (!font) return;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return;
  // In this format alpha is the top byte of each 32-bit pixel, which the shift by 24 below relies
  // on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!s) return;
  // Centres capitals and digits (about 0.73 of the ascent tall, standing on the baseline).
  int ascent = TTF_FontAscent(font);
  int left = static_cast<int>(std::lround(cx - static_cast<float>(s->w) * 0.5f));
  // The middle of a capital lies at 1 - 0.73 / 2 = 0.635 of the ascent below the surface's top.
  int top = static_cast<int>(std::lround(cy - static_cast<float>(ascent) * 0.635f));
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) blend(left + x, top + y, color, static_cast<float>(row[x] >> 24) / 255.0f);
  }
  SDL_FreeSurface(s);
}

engine::sdl::PixelImage ArtPainter::image() const {
  engine::sdl::PixelImage out;
  out.width = width_;
  out.height = height_;
  out.rgba.reserve(pixels_.size() * 4);
  for (const Rgba& p : pixels_) {
    for (float c : {p.r, p.g, p.b, p.a})
      out.rgba.push_back(static_cast<std::uint8_t>(std::lround(clamp01(c) * 255.0f)));
  }
  return out;
}

}  // namespace bingo::tools
