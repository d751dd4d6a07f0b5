/*
 * Keeps a text and its layout settings, and builds the mesh only when someone asks for it. The
 * setters store a value and mark the mesh dirty; mesh() then parses the markup, lays it out and
 * lets listeners alter the result, which is kept until the next rebuild.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace bingo::engine::ui {

void Text::setText(std::string_view text) {
  if (text.size() > kMaxTextBytes) {
    // Steps back over UTF-8 continuation bytes: if a three-byte code point starts one byte before
    // the limit, the cut moves to its start and the whole code point goes.
    std::size_t cut = kMaxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut);
  }
  if (text == text_) return;
  text_.assign(text.data(), text.size());  // reuses the capacity: rows refilled every frame allocate nothing
  markVerticesDirty();
}

void Text::setFont(std::string font) {
  font_ = std::move(font);
  markVerticesDirty();
}

void Text::setFontSize(int size) {
  fontSize_ = std::clamp(size, 1, 1000);
  markVerticesDirty();
}

void Text::setAlignment(TextAlignment a) {
  alignment_ = a;
  markVerticesDirty();
}

void Text::setWrap(bool on) {
  wrap_ = on;
  markVerticesDirty();
}

void Text::setVerticalOverflow(VerticalOverflow o) {
  verticalOverflow_ = o;
  markVerticesDirty();
}

void Text::setRichText(bool on) {
  richText_ = on;
  markVerticesDirty();
}

void Text::setLineSpacing(float spacing) {
  lineSpacing_ = std::isfinite(spacing) ? std::clamp(spacing, 0.0f, 100.0f) : 1.0f;
  markVerticesDirty();
}

void Text::markVerticesDirty() {
  meshDirty_ = true;
  onVerticesDirty();
}

int Text::characterCount() {
  int n = 0;
  for (const TextChar& c : parseTextMarkup(layoutSource(), richText_)) n += c.markup ? 0 : 1;
  return n;
}

const TextMesh& Text::mesh() {
  Rect r;
  if (RectTransform* rt = rectTransform()) r = rt->rect();
  // Rectangle, colour and font metrics can change without passing through the setters here, so
  // they are compared with the values of the last build.
  if (!meshDirty_ && r == meshRect_ && color() == meshColor_ && meshMetricsVersion_ == FontMetrics::version())
    return mesh_;
  // Cleared before the listeners run, so a setter called by one of them marks the mesh for another
  // rebuild.
  meshDirty_ = false;
  meshRect_ = r;
  meshColor_ = color();
  meshMetricsVersion_ = FontMetrics::version();
  TextLayoutSettings s;
  s.font = font_;
  s.fontSize = fontSize_;
  s.color = color();
  s.alignment = alignment_;
  s.wrap = wrap_;
  s.verticalOverflow = verticalOverflow_;
  s.lineSpacing = lineSpacing_;
  s.rect = r;
  mesh_ = layoutText(parseTextMarkup(layoutSource(), richText_), s, FontMetrics::current());
  onPopulateMesh_.invoke(mesh_);
  return mesh_;
}

}  // namespace bingo::engine::ui
