/*
 * Opens TrueType fonts by name, size and boldness and answers width and line-height questions from
 * them. Measuring goes through `open`, which keeps each handle, or the null of a failed attempt,
 * until destruction; without a usable font or glyph the fixed metrics answer instead.
 */
#include "engine/sdl/ttf_font_metrics.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/log.h"

namespace bingo::engine::sdl {

TtfFontMetrics::TtfFontMetrics(std::filesystem::path fontFolder) : folder_(std::move(fontFolder)) {
  ready_ = TTF_Init() == 0;
  if (!ready_)
    logLine(LogLevel::Error, std::string("font metrics: SDL2_ttf did not start: ") + TTF_GetError());
}

TtfFontMetrics::~TtfFontMetrics() {
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  if (ready_) TTF_Quit();
}

TTF_Font* TtfFontMetrics::open(std::string_view font, int size, bool bold) const {
  // A name with a slash or two dots is refused, since it becomes part of a path.
  if (!ready_ || font.empty() || font.find('/') != std::string_view::npos ||
      font.find("..") != std::string_view::npos)
    return nullptr;
  std::string name(font);
  bool emboldened = false;
  // A name that already contains "Bold" is opened as it is, without suffix or emboldening.
  if (bold && name.find("Bold") == std::string::npos) {
    std::error_code ec;
    if (std::filesystem::exists(folder_ / (name + "-Bold.ttf"), ec)) {
      name += "-Bold";
    } else {
      emboldened = true;
    }
  }
  size = std::clamp(size, 1, 1000);
  // The style sits on the handle, so the "*" keeps an emboldened font apart from the plain one of
  // the same file and size.
  auto key = std::make_pair(name + (emboldened ? "*" : ""), size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* opened = TTF_OpenFont((folder_ / (name + ".ttf")).string().c_str(), size);
  if (!opened) {
    // Keyed by name alone, so further sizes of a missing font do not log again.
    if (!missing_[name]) {
      missing_[name] = true;
      logLine(LogLevel::Warning, "font metrics: font '" + name + "' cannot be opened (" + TTF_GetError() +
                                     "); measured with fixed metrics");
    }
  } else if (emboldened) {
    TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
  }
  fonts_[key] = opened;
  return opened;
}

float TtfFontMetrics::advance(std::string_view font, char32_t codePoint, int size, bool bold,
                              bool italic) const {
  TTF_Font* f = open(font, size, bold);
  int advance = 0;
  // Italic does not affect the measured advance; it only reaches the fallback.
  if (!f || TTF_GlyphMetrics32(f, static_cast<Uint32>(codePoint), nullptr, nullptr, nullptr, nullptr,
                               &advance) != 0)
    return fallback_.advance(font, codePoint, size, bold, italic);
  return static_cast<float>(advance);
}

float TtfFontMetrics::lineHeight(std::string_view font, int size) const {
  TTF_Font* f = open(font, size, false);
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : fallback_.lineHeight(font, size);
}

}  // namespace bingo::engine::sdl
