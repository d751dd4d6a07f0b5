#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bingo::engine::ui {
namespace {

using testing::UiFixture;
using TextTest = UiFixture;

// With the fixed metrics a glyph of size 20 is 10 wide and 20 high.
Text* makeText(testing::UiScene& s, Vec2 size, std::string_view content) {
  auto* r = s.box("text", nullptr, {0, 0}, size);
  auto* t = r->object().addComponent<Text>();
  t->setFontSize(20);
  t->setText(content);
  return t;
}

TEST_F(TextTest, MarkupIsReadAndEveryCodePointKeepsFourVertices) {
  std::string content = "Hello <color=blue>Buy</color> <b>x</b><size=40>y</size><i>z</i>";
  auto chars = parseTextMarkup(content, true);
  ASSERT_EQ(chars.size(), decodeUtf8(content).size());
  EXPECT_TRUE(chars[6].markup);    // '<' of <color=blue>
  EXPECT_FALSE(chars[18].markup);  // 'B'
  EXPECT_TRUE(chars[18].hasColor);
  EXPECT_EQ(chars[18].color, (Color{0, 0, 1, 1}));

  Text* t = makeText(*this, {1000, 100}, content);
  const TextMesh& mesh = t->mesh();
  EXPECT_EQ(mesh.vertices.size(), 4 * chars.size());
  EXPECT_EQ(t->visibleCharacterCount(), 13);  // "Hello Buy xyz"
  EXPECT_EQ(t->characterCount(), 13);
  // Markup draws nothing; the glyph quads count visible characters only.
  EXPECT_EQ(mesh.glyphTriangles().size(), 6u * 13u);
  // "Buy" starts after the six code points of "Hello ": the link vertex convention.
  EXPECT_EQ(mesh.vertices[4 * 18].position.x, mesh.vertices[4 * 5].position.x + 10);
  EXPECT_EQ(mesh.vertices[4 * 18].color, (Color{0, 0, 1, 1}));

  // Malformed and unclosed tags stay text.
  auto plain = parseTextMarkup("a<b c</i><color=#12>", true);
  int markup = 0;
  for (const auto& c : plain) markup += c.markup;
  EXPECT_EQ(markup, 0);
  // Without rich text nothing is markup.
  EXPECT_FALSE(parseTextMarkup("<b>x</b>", false)[0].markup);
}

TEST_F(TextTest, QuadTagIsOnePlaceholderOfItsSize) {
  Text* t = makeText(*this, {1000, 100}, "a<quad name=coin size=30 width=1 />b");
  const TextMesh& mesh = t->mesh();
  // The tag's first code point (index 1) carries the placeholder; its fourth vertex is the
  // bottom-left corner.
  const UiVertex& topLeft = mesh.vertices[4 * 1];
  const UiVertex& bottomRight = mesh.vertices[4 * 1 + 2];
  EXPECT_EQ(bottomRight.position.x - topLeft.position.x, 30);
  EXPECT_EQ(topLeft.position.y - bottomRight.position.y, 30);
  EXPECT_EQ(mesh.vertices[4 * 1 + 3].position, (Vec2{bottomRight.position.x - 30, bottomRight.position.y}));
}

TEST_F(TextTest, WrappingTruncationAndAlignment) {
  struct Case {
    const char* what;
    Vec2 size;
    TextAlignment alignment;
    const char* text;
    int visible;
    int lines;
    Vec2 firstGlyphTopLeft;
  };
  // Rectangles are centred on the origin: a 100 x 40 box spans -50..50 by -20..20.
  const Case cases[] = {
      {"fits on one line", {100, 40}, TextAlignment::UpperLeft, "abcd", 4, 1, {-50, 20}},
      {"breaks after the space", {60, 40}, TextAlignment::UpperLeft, "abcd efgh", 9, 2, {-30, 20}},
      {"third line cut", {60, 40}, TextAlignment::UpperLeft, "abcd efgh ijkl", 10, 2, {-30, 20}},
      {"long word broken", {50, 40}, TextAlignment::UpperLeft, "abcdefgh", 8, 2, {-25, 20}},
      {"centred", {100, 40}, TextAlignment::MiddleCenter, "ab", 2, 1, {-10, 10}},
      {"lower right", {100, 40}, TextAlignment::LowerRight, "ab", 2, 1, {30, 0}},
      {"newline", {100, 60}, TextAlignment::UpperLeft, "a\nb", 3, 2, {-50, 30}},
      {"nothing fits", {100, 10}, TextAlignment::UpperLeft, "ab", 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::UiScene s;
    Text* t = makeText(s, c.size, c.text);
    t->setAlignment(c.alignment);
    const TextMesh& mesh = t->mesh();
    EXPECT_EQ(mesh.visibleCharacterCount, c.visible);
    EXPECT_EQ(mesh.lineCount, c.lines);
    if (!mesh.vertices.empty()) {
      EXPECT_EQ(mesh.vertices[0].position, c.firstGlyphTopLeft);
    }
  }
}

TEST_F(TextTest, MeshFollowsChangesOfTextRectangleAndMetrics) {
  Text* t = makeText(*this, {60, 40}, "abcd efgh");
  EXPECT_EQ(t->mesh().lineCount, 2);
  t->rectTransform()->setSizeDelta({200, 40});
  EXPECT_EQ(t->mesh().lineCount, 1);
  int rebuilds = 0;
  t->onPopulateMesh().add([&](TextMesh&) { ++rebuilds; });
  t->mesh();
  EXPECT_EQ(rebuilds, 0);
  t->setText("x");
  t->mesh();
  EXPECT_EQ(rebuilds, 1);

  struct Wide final : FontMetrics {
    float advance(std::string_view, char32_t, int size, bool, bool) const override { return size * 2.0f; }
    float lineHeight(std::string_view, int size) const override { return size; }
  } wide;
  FontMetrics::setCurrent(&wide);
  t->setText("abcd efgh");
  t->rectTransform()->setSizeDelta({200, 20});
  EXPECT_EQ(t->mesh().lineCount, 1);  // glyphs 40 wide: "abcd " fills the only line that fits
  EXPECT_EQ(t->visibleCharacterCount(), 5);
  EXPECT_EQ(t->characterCount(), 9);
  FontMetrics::setCurrent(nullptr);
}

}  // namespace
}  // namespace bingo::engine::ui
