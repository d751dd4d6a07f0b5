/*
 * Compares text measured with real font files to the fixed metrics that stand in when there is no
 * usable font. The glyphs tried with the fixed metrics are half the font size wide, which gives
 * exact numbers; the real font is checked by comparison and tolerance. The log sink and the
 * current metrics are shared state, so each test resets the one it replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace bingo::engine::sdl {
namespace {

TEST(TtfFontMetrics, MeasuresTheDebianFontsAndFallsBackForAMissingOne) {
  std::vector<std::string> log;
  setLogSink([&](LogLevel, std::string_view line) { log.emplace_back(line); });
  TtfFontMetrics metrics;
  ASSERT_TRUE(metrics.ready());
  float w = metrics.advance("DejaVuSans", U'W', 40, false, false);
  float i = metrics.advance("DejaVuSans", U'i', 40, false, false);
  EXPECT_GT(w, i);
  EXPECT_GT(i, 0);
  EXPECT_GT(metrics.advance("DejaVuSans", U'W', 40, true, false), w);  // the bold face is wider
  EXPECT_NEAR(metrics.lineHeight("DejaVuSans", 40), 47, 2);
  EXPECT_NEAR(metrics.advance("DejaVuSans", U'W', 80, false, false), 2 * w, 2);
  EXPECT_TRUE(log.empty());

  EXPECT_EQ(metrics.advance("NoSuchFont", U'W', 40, false, false), 20);  // the fixed metrics
  EXPECT_EQ(metrics.advance("NoSuchFont", U'x', 40, false, false), 20);
  EXPECT_EQ(metrics.advance("../etc/passwd", U'x', 40, false, false), 20);
  // Three lookups failed above but only one line is logged: neither the second use of NoSuchFont
  // nor the name containing a path adds another.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("font metrics: font 'NoSuchFont' cannot be opened", 0), 0u);
  resetLogSink();
}

TEST(TtfFontMetrics, TextsLayOutWithTheRealFontOnceItIsCurrent) {
  ui::Screen::setSize(1080, 1920);
  World world;
  auto* root = world.createObject("canvas");
  root->addComponent<ui::RectTransform>();
  root->addComponent<ui::Canvas>();
  auto* r = world.createObject("t", root)->addComponent<ui::RectTransform>();
  r->setSizeDelta({1000, 100});
  auto* text = r->object().addComponent<ui::Text>();
  text->setFontSize(40);
  text->setText("iiii");
  // No metrics are current yet, so each of the four glyphs counts as 40 / 2 = 20 units, 80 in all.
  float fixedWidth = text->preferredSize().x;
  TtfFontMetrics metrics;
  ui::FontMetrics::setCurrent(&metrics);
  float realWidth = text->preferredSize().x;
  // The current metrics are held by pointer and this object is local, so the pointer is cleared
  // before the object goes away.
  ui::FontMetrics::setCurrent(nullptr);
  EXPECT_EQ(fixedWidth, 80);
  EXPECT_LT(realWidth, fixedWidth);  // 'i' is narrow in a real font
  EXPECT_GT(realWidth, 0);
}

}  // namespace
}  // namespace bingo::engine::sdl
