/*
 * Holds the process-wide choice of font metrics, with fixed metrics as the fallback, and a counter
 * by which users notice a switch.
 */
#include "engine/ui/font_metrics.h"

namespace bingo::engine::ui {

namespace {
const FixedFontMetrics gFixed;
const FontMetrics* gCurrent = &gFixed;
unsigned gVersion = 1;
}  // namespace

const FontMetrics& FontMetrics::current() {
  return *gCurrent;
}

void FontMetrics::setCurrent(const FontMetrics* metrics) {
  // Null goes back to the fixed metrics, so the current pointer is never null.
  gCurrent = metrics ? metrics : &gFixed;
  // Counts even when the same metrics are set again.
  ++gVersion;
}

unsigned FontMetrics::version() {
  return gVersion;
}

float FixedFontMetrics::advance(std::string_view, char32_t, int size, bool bold, bool) const {
  return static_cast<float>(size) * (bold ? 0.6f : 0.5f);
}

float FixedFontMetrics::lineHeight(std::string_view, int size) const {
  return static_cast<float>(size);
}

}  // namespace bingo::engine::ui
