/*
 * Turns the canvases of a world into SDL geometry, the rearmost canvas first. The draw list is
 * walked once per canvas: an entry settles its group alpha and mask clip from entries before it,
 * then its graphic goes to the drawing method for its type. These methods append coloured,
 * textured triangles to the shared vertices_ buffer, and flush sends the buffer to SDL with one
 * texture and empties it, so one graphic is flushed before the next begins. Pictures are copied to
 * SDL textures again only when their revision changes; text textures need endFrame after the last
 * canvas.
 */
#include "engine/sdl/screen_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace bingo::engine::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRadialSegments = 64;

// The negated test also sends NaN to 0. Values in between round to the nearest byte: 0.5 gives
// 127.5 + 0.5, so 128.
std::uint8_t toByte(float f) {
  if (!(f > 0.0f)) return 0;
  if (f >= 1.0f) return 255;
  return static_cast<std::uint8_t>(f * 255.0f + 0.5f);
}

SDL_Color toSdl(const ui::Color& c) {
  return SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// The map from canvas world space to screen pixels (y down), read off the canvas's own mapping.
ui::Affine worldToScreen(ui::Canvas& canvas) {
  // Three probes are enough because the mapping is taken to be affine: the image of the origin is
  // the translation, and the steps to the two unit points are the axes. If (0,0) lands on
  // (400,300) and (1,0) on (402,300), the x axis is (2,0).
  ui::Vec2 o = canvas.worldToScreen({0.0f, 0.0f});
  ui::Vec2 x = canvas.worldToScreen({1.0f, 0.0f}) - o;
  ui::Vec2 y = canvas.worldToScreen({0.0f, 1.0f}) - o;
  return ui::Affine{x.x, x.y, y.x, y.y, o.x, o.y};
}

// Takes the smallest upright box around the four mapped corners. A rotated mask therefore clips by
// its bounding box, and the y flip needs no special case because minimum and maximum are searched
// anew.
ui::Rect screenBounds(const ui::Affine& m, const ui::Rect& r) {
  ui::Vec2 p[4] = {m.apply({r.x, r.y}), m.apply({r.xMax(), r.y}), m.apply({r.xMax(), r.yMax()}),
                   m.apply({r.x, r.yMax()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return ui::Rect{x0, y0, x1 - x0, y1 - y0};
}

ui::Rect intersect(const ui::Rect& a, const ui::Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return ui::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Where a ray from `c` inside the rectangle leaves it.
ui::Vec2 rayExit(const ui::Rect& r, ui::Vec2 c, float angle) {
  // Each side the ray heads for gives a distance t, and the nearest one wins. The 1e-6 limit
  // matters when `c` lies on a side: at 90 degrees the float cosine is a tiny non-zero number, and
  // without the limit the left side would answer t = 0 and pull the point back onto `c`.
  float dx = std::cos(angle), dy = std::sin(angle);
  float t = INFINITY;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
  if (!std::isfinite(t)) t = 0.0f;
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

ScreenRenderer::ScreenRenderer(SDL_Renderer* renderer, const ui::TextureStore& textures,
                               const TtfFontMetrics* fonts)
    : renderer_(renderer), textures_(textures), texts_(renderer, fonts) {}

// SDL textures belong to their renderer, so this object has to be destroyed while the SDL renderer
// still exists. The same holds for the textures that texts_ frees after this body.
ScreenRenderer::~ScreenRenderer() {
  for (auto& [id, up] : uploaded_)
    if (up.texture) SDL_DestroyTexture(up.texture);
}

// Draws one whole frame. The counters restart here, so stats() describes the latest call;
// drawCanvas on its own neither clears the screen, resets the counters nor ages the text cache.
void ScreenRenderer::draw(const World& world) {
  stats_ = Stats{};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  std::vector<ui::Canvas*> canvases = ui::Canvas::canvasesFrontToBack(world);
  // The list is front to back, so it is walked in reverse: what is drawn later covers what is
  // already there.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) drawCanvas(**it);
  texts_.endFrame();
}

// Gives the SDL copy of a picture, or null when the store has none, its size is not positive or
// SDL cannot create the texture. The pointer leads into uploaded_, whose elements stay in place
// when the map grows and are not erased before destruction.
const ScreenRenderer::Uploaded* ScreenRenderer::upload(ui::TextureId id) {
  const ui::Texture* source = textures_.get(id);
  if (!source || source->width <= 0 || source->height <= 0) return nullptr;
  Uploaded& up = uploaded_[id];
  if (up.texture && up.revision == source->revision) return &up;
  // An SDL texture cannot change its size, so a resized picture needs a new one; with the same
  // size only the pixels are overwritten.
  if (up.texture && (up.width != source->width || up.height != source->height)) {
    SDL_DestroyTexture(up.texture);
    up.texture = nullptr;
  }
  if (!up.texture) {
    up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, source->width,
                                   source->height);
    // The map entry stays behind with a null texture, so the next request tries to create it
    // again.
    if (!up.texture) return nullptr;
    SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
  }
  // The pitch is width * 4 because the source rows are packed RGBA bytes without padding.
  SDL_UpdateTexture(up.texture, nullptr, source->rgba.data(), source->width * 4);
  up.revision = source->revision;
  up.width = source->width;
  up.height = source->height;
  ++stats_.textureUploads;
  return &up;
}

void ScreenRenderer::drawCanvas(ui::Canvas& canvas) {
  // Layout has to run before the draw list and the rectangles are read, or the frame would show
  // old positions.
  canvas.layoutIfNeeded();
  const std::vector<ui::DrawEntry>& list = canvas.drawList();
  ui::Affine toScreen = worldToScreen(canvas);
  // Both arrays are indexed by position in the draw list, so the group and mask indices of an
  // entry address them directly. Slots of entries that are neither group nor mask keep their
  // defaults.
  groupAlpha_.assign(list.size(), 1.0f);
  clips_.assign(list.size(), ui::Rect{});
  SDL_Rect lastClip{0, 0, 0, 0};
  bool clipping = false;
  // Puts SDL in the state that `clipping == false` stands for, whatever was set before.
  SDL_RenderSetClipRect(renderer_, nullptr);

  for (std::size_t i = 0; i < list.size(); ++i) {
    const ui::DrawEntry& e = list[i];
    const ui::DrawEntry* parent = e.parent >= 0 ? &list[static_cast<std::size_t>(e.parent)] : nullptr;
    // Group alpha and mask clips are inherited down the list: parents come before children.
    if (e.canvasGroup) {
      // The outer alpha is read through the parent, since this entry is a group itself. A group of
      // 0.5 inside one of 0.5 stores 0.25, or 0.5 when it ignores its parent groups.
      float outer =
          parent && parent->group >= 0 ? groupAlpha_[static_cast<std::size_t>(parent->group)] : 1.0f;
      groupAlpha_[i] = e.canvasGroup->alpha() * (e.canvasGroup->ignoreParentGroups() ? 1.0f : outer);
    }
    int outerMask = parent ? parent->mask : -1;
    // The stored clip is already cut by the enclosing mask, so one lookup covers any depth of
    // nesting. This comes before the graphic test because a mask without a graphic still clips its
    // children.
    if (e.isMask) {
      ui::Rect own = screenBounds(toScreen * e.rect->localToWorld(), e.rect->rect());
      clips_[i] = outerMask >= 0 ? intersect(own, clips_[static_cast<std::size_t>(outerMask)]) : own;
    }
    if (!e.graphic) continue;
    if (e.isMask) {
      // A hidden mask graphic skips only its own drawing; its clip is stored by now.
      auto* mask = e.rect->object().getComponent<ui::Mask>();
      if (mask && !mask->showMaskGraphic()) continue;
    }
    float alpha = e.group >= 0 ? groupAlpha_[static_cast<std::size_t>(e.group)] : 1.0f;
    ui::Color color = e.graphic->color() * e.graphic->tint();
    color.a *= alpha;
    // Skipping here also means that an invisible text is not requested from texts_, so endFrame
    // lets its texture go unless it is drawn elsewhere in the frame.
    if (color.a <= 0.0f) continue;

    // A mask's own graphic is cut by the mask around it, not by itself.
    int clipEntry = e.isMask ? outerMask : e.mask;
    if (clipEntry >= 0) {
      const ui::Rect& c = clips_[static_cast<std::size_t>(clipEntry)];
      // The clip is rounded outwards so that partly covered pixels stay: 10.4 to 20.2 becomes x =
      // 10 with a width of 11.
      SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)), 0, 0};
      r.w = static_cast<int>(std::ceil(c.xMax())) - r.x;
      r.h = static_cast<int>(std::ceil(c.yMax())) - r.y;
      if (c.width <= 0.0f || c.height <= 0.0f || r.w <= 0 || r.h <= 0) continue;  // clipped away whole
      // The SDL clip is changed only when it differs from the last one, so neighbours under the
      // same mask share one setting.
      if (!clipping || r.x != lastClip.x || r.y != lastClip.y || r.w != lastClip.w || r.h != lastClip.h) {
        SDL_RenderSetClipRect(renderer_, &r);
        lastClip = r;
        clipping = true;
      }
    } else if (clipping) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      clipping = false;
    }

    ui::Affine local = toScreen * e.rect->localToWorld();
    // A graphic of another type is passed over and not counted. The counter goes up for each
    // graphic handed to a drawing method, even if that method adds no triangles.
    if (auto* image = dynamic_cast<ui::Image*>(e.graphic)) {
      drawImage(*image, local, color);
    } else if (auto* raw = dynamic_cast<ui::RawImage*>(e.graphic)) {
      drawRawImage(*raw, local, color);
    } else if (auto* text = dynamic_cast<ui::Text*>(e.graphic)) {
      drawText(*text, local, color);
    } else {
      continue;
    }
    ++stats_.drawnGraphics;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Appends only; the caller has to flush. An empty rectangle adds nothing, which drops the
// zero-sized cells of a sliced image.
void ScreenRenderer::addQuad(const ui::Affine& m, const ui::Rect& r, const Uv& uv, const ui::Color& color) {
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  SDL_Color c = toSdl(color);
  // Unrotated quads snap to whole pixels, so that the pieces of a sliced image meet without seams.
  bool snap = m.b == 0.0f && m.c == 0.0f;
  auto vertex = [&](float x, float y, float u, float v) {
    ui::Vec2 p = m.apply({x, y});
    if (snap) p = ui::Vec2{std::round(p.x), std::round(p.y)};
    vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{u, v}});
  };
  // Two triangles: top-left, top-right, bottom-right; bottom-right, bottom-left, top-left.
  vertex(r.x, r.yMax(), uv.u0, uv.v0);
  vertex(r.xMax(), r.yMax(), uv.u1, uv.v0);
  vertex(r.xMax(), r.y, uv.u1, uv.v1);
  vertex(r.xMax(), r.y, uv.u1, uv.v1);
  vertex(r.x, r.y, uv.u0, uv.v1);
  vertex(r.x, r.yMax(), uv.u0, uv.v0);
}

// With a null texture SDL fills the triangles with the vertex colour alone. Clearing the buffer is
// what keeps these triangles out of the next graphic.
void ScreenRenderer::flush(SDL_Texture* texture) {
  if (vertices_.empty()) return;
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
  vertices_.clear();
}

// Without a sprite, or when its upload fails, `up` is null and the image becomes a plain rectangle
// in its colour.
void ScreenRenderer::drawImage(ui::Image& image, const ui::Affine& m, const ui::Color& color) {
  ui::Rect r = image.rectTransform()->rect();
  const ui::Sprite* sprite = image.sprite().get();
  const Uploaded* up = sprite ? upload(sprite->texture) : nullptr;
  Uv uv;
  ui::SpriteBorder border;
  if (up) {
    float tw = static_cast<float>(up->width), th = static_cast<float>(up->height);
    // Converts the sprite's pixel region to fractions of the texture: x = 32 and width 64 in a
    // texture 128 wide give u0 = 0.25 and u1 = 0.75.
    uv = Uv{sprite->region.x / tw, sprite->region.y / th, sprite->region.xMax() / tw,
            sprite->region.yMax() / th};
    border = sprite->border;
  }
  SDL_Texture* texture = up ? up->texture : nullptr;

  if (image.preserveAspect() && sprite && sprite->region.width > 0 && sprite->region.height > 0 &&
      image.type() != ui::ImageType::Sliced) {
    float aspect = sprite->region.width / sprite->region.height;
    // The rectangle shrinks along its surplus side and stays centred: a 200 x 100 region in a 300
    // x 100 rectangle has aspect 2 against 3, so the width becomes 200 and x moves by 50.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }

  if (image.type() == ui::ImageType::Sliced && up &&
      (border.left > 0 || border.right > 0 || border.top > 0 || border.bottom > 0)) {
    float l = border.left, rt = border.right, b = border.bottom, t = border.top;
    // Borders wider than the rectangle shrink together, keeping their proportion.
    if (l + rt > r.width && l + rt > 0) {
      // Two borders of 30 in a width of 40 give k = 2/3, so each becomes 20 and the middle column
      // has no width.
      float k = r.width / (l + rt);
      l *= k;
      rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
      float k = r.height / (b + t);
      b *= k;
      t *= k;
    }
    float tw = static_cast<float>(up->width), th = static_cast<float>(up->height);
    float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    // The texture cuts use the unshrunk borders, so squeezed corners still show their whole
    // artwork. Rows count from the bottom, which is why vs runs from v1 to v0.
    float us[4] = {uv.u0, uv.u0 + border.left / tw, uv.u1 - border.right / tw, uv.u1};
    float vs[4] = {uv.v1, uv.v1 - border.bottom / th, uv.v0 + border.top / th, uv.v0};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        addQuad(m, ui::Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                Uv{us[col], vs[row + 1], us[col + 1], vs[row]}, color);
    flush(texture);
    return;
  }

  if (image.type() == ui::ImageType::Filled) {
    float amount = image.fillAmount();
    if (amount <= 0.0f) return;
    if (image.fillMethod() == ui::FillMethod::Horizontal) {
      float w = r.width * amount;
      // The texture range is cut by the same share as the rectangle, so the picture is uncovered
      // rather than squeezed: amount 0.25 of a width of 200 shows 50 units and a quarter of the u
      // range.
      float du = (uv.u1 - uv.u0) * amount;
      if (image.fillOrigin() == 1) {
        addQuad(m, ui::Rect{r.xMax() - w, r.y, w, r.height}, Uv{uv.u1 - du, uv.v0, uv.u1, uv.v1}, color);
      } else {
        addQuad(m, ui::Rect{r.x, r.y, w, r.height}, Uv{uv.u0, uv.v0, uv.u0 + du, uv.v1}, color);
      }
    } else if (image.fillMethod() == ui::FillMethod::Vertical) {
      float h = r.height * amount;
      float dv = (uv.v1 - uv.v0) * amount;
      // Origin 1 fills from the top edge, which starts at v0; other origins fill from the bottom,
      // which ends at v1.
      if (image.fillOrigin() == 1) {
        addQuad(m, ui::Rect{r.x, r.yMax() - h, r.width, h}, Uv{uv.u0, uv.v0, uv.u1, uv.v0 + dv}, color);
      } else {
        addQuad(m, ui::Rect{r.x, r.y, r.width, h}, Uv{uv.u0, uv.v1 - dv, uv.u1, uv.v1}, color);
      }
    } else if (amount >= 1.0f) {
      addQuad(m, r, uv, color);
    } else {
      addRadialFill(image, m, r, uv, color);
    }
    flush(texture);
    return;
  }
  addQuad(m, r, uv, color);
  flush(texture);
}

// Builds the visible wedge from triangles that share `centre` and reach the rectangle's border.
// drawImage returns early at an amount of zero and draws a plain quad from 1 upwards, so `span`
// does not become zero on its path.
void ScreenRenderer::addRadialFill(const ui::Image& image, const ui::Affine& m, const ui::Rect& r,
                                   const Uv& uv, const ui::Color& color) {
  // The double modulo brings negative origins into 0..3 as well: -1 becomes 3.
  int origin = ((image.fillOrigin() % 4) + 4) % 4;
  ui::Vec2 centre = r.center();
  float start = 0.0f, sweep = 0.0f;  // degrees; clockwise fills go towards smaller angles
  switch (image.fillMethod()) {
    case ui::FillMethod::Radial90: {
      const ui::Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
      centre = corners[origin];
      // Origin 0 is the lower-left corner, and a clockwise fill swings from 90 degrees (up) to 0
      // (right). Each further origin turns the start by another 90.
      start = 90.0f - 90.0f * static_cast<float>(origin);
      sweep = 90.0f;
      break;
    }
    case ui::FillMethod::Radial180: {
      const ui::Vec2 edges[4] = {
          {r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
      centre = edges[origin];
      // From the middle of the bottom edge (origin 0) the sweep starts at 180 degrees, to the
      // left, and passes over the top to the right.
      start = 180.0f - 90.0f * static_cast<float>(origin);
      sweep = 180.0f;
      break;
    }
    default:
      // The full circle keeps the rectangle's centre; origin 0 starts downwards, 1 left, 2 up and
      // 3 right.
      start = -90.0f - 90.0f * static_cast<float>(origin);
      sweep = 360.0f;
      break;
  }
  float direction = -1.0f;
  if (!image.fillClockwise()) {
    // Counter-clockwise covers the same wedge from its other end: a start of 90 with a sweep of 90
    // becomes 0 and runs up to 90.
    start -= sweep;
    direction = 1.0f;
  }
  float total = sweep * image.fillAmount();
  float from = start * kPi / 180.0f;
  float span = total * kPi / 180.0f * direction;

  // Sample the sweep evenly, and at each rectangle corner it passes, so that edges stay straight.
  std::vector<float> angles;
  // The density is 64 segments per full turn, so half a turn takes 32 steps.
  int steps = std::max(1, static_cast<int>(std::ceil(kRadialSegments * total / 360.0f)));
  for (int s = 0; s <= steps; ++s)
    angles.push_back(from + span * static_cast<float>(s) / static_cast<float>(steps));
  const ui::Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (const auto& corner : corners) {
    ui::Vec2 d = corner - centre;
    if (d.length() < 1e-4f) continue;
    float a = std::atan2(d.y, d.x);
    // atan2 answers within one turn around zero, while the sweep can reach down to -720 degrees,
    // so whole turns are added until the corner falls inside. A corner at 135 degrees meets a
    // sweep from -90 to -450 at -225.
    for (float turn = -4.0f * kPi; turn <= 4.0f * kPi; turn += 2.0f * kPi) {
      float t = (a + turn - from) / span;
      if (t > 0.0f && t < 1.0f) angles.push_back(a + turn);
    }
  }
  // Sorting by progress along the span, not by angle, puts clockwise sweeps in order too, where
  // the angles fall.
  std::sort(angles.begin(), angles.end(),
            [&](float p, float q) { return (p - from) / span < (q - from) / span; });

  SDL_Color c = toSdl(color);
  auto vertex = [&](ui::Vec2 p) {
    // Texture coordinates follow from the point's place in the whole rectangle, so the picture
    // stands still while the wedge grows.
    float u = uv.u0 + (uv.u1 - uv.u0) * (p.x - r.x) / r.width;
    float v = uv.v1 - (uv.v1 - uv.v0) * (p.y - r.y) / r.height;
    ui::Vec2 s = m.apply(p);
    vertices_.push_back(SDL_Vertex{SDL_FPoint{s.x, s.y}, c, SDL_FPoint{u, v}});
  };
  // `vertex` divides by both sizes and is called only below this test.
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    vertex(centre);
    vertex(rayExit(r, centre, angles[i]));
    vertex(rayExit(r, centre, angles[i + 1]));
  }
}

// When the store does not find the picture, or it cannot be uploaded, the rectangle is filled with
// the plain colour.
void ScreenRenderer::drawRawImage(ui::RawImage& image, const ui::Affine& m, const ui::Color& color) {
  ui::TextureId id = textures_.find(image.texture());
  const Uploaded* up = id != ui::kNoTexture ? upload(id) : nullptr;
  const ui::Rect& t = image.uvRect();
  // The UV rectangle counts from the picture's lower-left corner, like the rectangle itself.
  Uv uv{t.x, 1.0f - t.yMax(), t.xMax(), 1.0f - t.y};
  addQuad(m, image.rectTransform()->rect(), uv, color);
  flush(up ? up->texture : nullptr);
}

void ScreenRenderer::drawText(ui::Text& text, const ui::Affine& m, const ui::Color& color) {
  // The length of the mapped x axis is the number of screen pixels per local unit, and rotation
  // does not change it.
  float pixelScale = std::sqrt(m.a * m.a + m.b * m.b);
  const TextTextureCache::Entry* entry = texts_.get(text, pixelScale);
  if (!entry) return;
  // The text's own colour is in its glyphs already; tint and group alpha apply on top.
  ui::Color over = text.tint();
  // `color.a` includes the text's own alpha, which the glyphs already carry, so it is divided out:
  // 0.8 * 0.5 = 0.4, and 0.4 / 0.8 leaves the outer 0.5.
  over.a = text.color().a > 0.0f ? color.a / text.color().a : 0.0f;
  addQuad(m, entry->box, Uv{}, over);
  flush(entry->texture);
}

}  // namespace bingo::engine::sdl
