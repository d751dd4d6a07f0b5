#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font_metrics.h"
#include "engine/ui/geometry.h"

namespace bingo::engine::ui {

// One code point of a text after reading its markup. Markup code points (the tags themselves)
// stay in the list so that mesh indices count every code point of the source text.
struct TextChar {
  char32_t codePoint = 0;
  bool markup = false;
  bool bold = false;
  bool italic = false;
  bool hasColor = false;
  bool quad = false;  // the first code point of a <quad .../> tag: a picture placeholder
  float quadSize = 0.0f;
  int size = 0;  // font size; 0 = the text's own
  Color color;
};

// Reads the markup <b>, <i>, <color=#RRGGBB[AA]|name>, <size=N> (each with its closing tag)
// and <quad ... size=N ... />. A tag that is malformed or closes nothing is plain text.
std::vector<TextChar> parseTextMarkup(std::string_view text, bool richText);

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

enum class TextAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

enum class VerticalOverflow { Truncate, Overflow };

struct UiVertex {
  Vec2 position;
  Color color;
};

// A laid-out text: four vertices per code point (top-left, top-right, bottom-right,
// bottom-left), markup included (markup collapses to a point), up to the last code point that
// fits. A truncated text has fewer.
struct TextMesh {
  std::vector<UiVertex> vertices;
  int visibleCharacterCount = 0;  // laid-out code points that are not markup
  int lineCount = 0;
  Vec2 preferredSize;  // the extent of the laid-out lines

  // The visible glyphs as a triangle list, six vertices per glyph (top-left, top-right,
  // bottom-right, bottom-right, bottom-left, top-left).
  std::vector<UiVertex> glyphTriangles() const;
};

struct TextLayoutSettings {
  std::string_view font;
  int fontSize = 14;
  Color color;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1.0f;
  Rect rect;  // the text's rectangle in its local space
};

TextMesh layoutText(const std::vector<TextChar>& chars, const TextLayoutSettings& settings,
                    const FontMetrics& metrics);

}  // namespace bingo::engine::ui
