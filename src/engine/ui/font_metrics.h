#pragma once

#include <string_view>

namespace bingo::engine::ui {

// What text layout needs to know about a font. The desktop answers from the real fonts; tests
// and headless tools use the fixed metrics, so that layout never needs a font file.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // Horizontal advance of one code point in canvas units.
  virtual float advance(std::string_view font, char32_t codePoint, int size, bool bold,
                        bool italic) const = 0;
  // Distance between the tops of two lines at this size.
  virtual float lineHeight(std::string_view font, int size) const = 0;

  // The metrics every text uses; the fixed metrics until set. The object must outlive its use.
  static const FontMetrics& current();
  static void setCurrent(const FontMetrics* metrics);
  // Changes with every setCurrent, so that texts lay themselves out again.
  static unsigned version();
};

// Every code point advances half the size (bold: 0.6); a line is the size high.
class FixedFontMetrics final : public FontMetrics {
 public:
  float advance(std::string_view font, char32_t codePoint, int size, bool bold, bool italic) const override;
  float lineHeight(std::string_view font, int size) const override;
};

}  // namespace bingo::engine::ui
