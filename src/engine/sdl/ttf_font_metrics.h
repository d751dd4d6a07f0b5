#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/font_metrics.h"

typedef struct _TTF_Font TTF_Font;

namespace bingo::engine::sdl {

// Text measurement from TrueType fonts through SDL2_ttf, for the desktop: a font name is the file
// "<name>.ttf" in the font folder (bold: "<name>-Bold.ttf" when there is one, else the font
// emboldened), a size is in pixels. A font that cannot be opened is measured with the fixed
// metrics, with one log line per name.
class TtfFontMetrics final : public ui::FontMetrics {
 public:
  static constexpr const char* kDebianFontFolder = "/usr/share/fonts/truetype/dejavu";

  explicit TtfFontMetrics(std::filesystem::path fontFolder = kDebianFontFolder);
  ~TtfFontMetrics() override;
  TtfFontMetrics(const TtfFontMetrics&) = delete;
  TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;

  bool ready() const { return ready_; }
  float advance(std::string_view font, char32_t codePoint, int size, bool bold, bool italic) const override;
  float lineHeight(std::string_view font, int size) const override;
  // The opened font (owned here, shared with the renderer); null when it cannot be opened.
  TTF_Font* open(std::string_view font, int size, bool bold) const;

 private:
  std::filesystem::path folder_;
  bool ready_ = false;
  ui::FixedFontMetrics fallback_;
  mutable std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  mutable std::map<std::string, bool> missing_;
};

}  // namespace bingo::engine::sdl
