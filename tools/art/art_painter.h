#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sdl/png_file.h"

typedef struct _TTF_Font TTF_Font;

namespace bingo::tools {

struct Rgba {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

Rgba hex(unsigned rgb, float alpha = 1.0f);
Rgba mix(const Rgba& p, const Rgba& q, float t);

// A picture painted with flat shapes, gradients and text: straight-alpha floats, composited
// "over", with edges anti-aliased by their distance to the shape.
class ArtPainter {
 public:
  ArtPainter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // A rounded rectangle (x, y from the top-left corner) filled by `color` of the vertical
  // position (0 top, 1 bottom).
  void roundedRect(float x, float y, float w, float h, float radius, const std::function<Rgba(float)>& color);
  void roundedRect(float x, float y, float w, float h, float radius, const Rgba& color);
  // A ring or disc: inner radius 0 fills it; `color` of the distance from the top-left of its box (0 to 1).
  void circle(float cx, float cy, float radius, const std::function<Rgba(float, float)>& color,
              float inner = 0.0f);
  void circle(float cx, float cy, float radius, const Rgba& color, float inner = 0.0f);
  // UTF-8 text centred on a point, in DejaVu Sans Bold at a pixel size.
  void text(const std::string& utf8, float cx, float cy, int size, const Rgba& color);

  engine::sdl::PixelImage image() const;

  static bool fontsReady();

 private:
  void blend(int x, int y, const Rgba& c, float coverage);

  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

}  // namespace bingo::tools
