#pragma once

#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_event.h"

namespace bingo::engine::ui {

// A text drawn in its rectangle: font, size, colour, one of nine alignments, word wrap,
// vertical truncation and markup. Its mesh is laid out lazily through the current font metrics
// and holds four vertices per code point of the laid-out text (see TextMesh).
class Text : public Graphic {
 public:
  static constexpr std::size_t kMaxTextBytes = 1u << 20;

  const std::string& text() const { return text_; }
  // Texts longer than kMaxTextBytes are cut there (at a code point boundary).
  void setText(std::string_view text);
  const std::string& font() const { return font_; }
  void setFont(std::string font);
  int fontSize() const { return fontSize_; }
  // Clamped to 1 .. 1000.
  void setFontSize(int size);
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment a);
  bool wrap() const { return wrap_; }
  void setWrap(bool on);
  VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
  void setVerticalOverflow(VerticalOverflow o);
  bool richText() const { return richText_; }
  void setRichText(bool on);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);

  // Marks the mesh for a rebuild (also runs onVerticesDirty for widgets built on this one).
  void markVerticesDirty();
  // The laid-out mesh, rebuilt when anything it depends on changed.
  const TextMesh& mesh();
  // Laid-out code points that are not markup; fewer than characterCount() when truncated.
  int visibleCharacterCount() { return mesh().visibleCharacterCount; }
  // Code points of the text that are not markup.
  int characterCount();
  Vec2 preferredSize() { return mesh().preferredSize; }
  // The text the mesh is laid out from (a rich-text widget's rewrite of text()).
  std::string_view laidOutText() const { return layoutSource(); }

  // Runs on every mesh rebuild, after layout, so that effects can change vertices.
  UiEvent<TextMesh&>& onPopulateMesh() { return onPopulateMesh_; }

 protected:
  // The text that is laid out in place of text() (rich-text widgets rewrite it).
  virtual std::string_view layoutSource() const { return text_; }
  virtual void onVerticesDirty() {}

 private:
  std::string text_;
  std::string font_ = "DejaVuSans";
  int fontSize_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  bool wrap_ = true;
  VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
  bool richText_ = true;
  float lineSpacing_ = 1.0f;

  TextMesh mesh_;
  bool meshDirty_ = true;
  Rect meshRect_;
  Color meshColor_;
  unsigned meshMetricsVersion_ = 0;
  UiEvent<TextMesh&> onPopulateMesh_;
};

}  // namespace bingo::engine::ui
