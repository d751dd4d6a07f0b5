/*
 * Feeds tagged strings to BGRichText and reads back what becomes of them: the output text, the
 * link ranges and their tap boxes, the alignment, the child pictures and the mesh vertices. The
 * cases on the fixture use fixed metrics and sprites that have only names, so their positions can
 * be worked out by hand; the last one draws with real fonts and an atlas and compares pixels with
 * a stored image. The sprite loader, the built-in sprite store and the current font metrics are
 * static, so whatever a test points them at must be unset before that object goes away.
 */
#include "ui/bg_rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/content_reader.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/screen_node.h"
#include "engine/ui/sprite_store.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/reference_image.h"

namespace bingo::ui {
namespace {

namespace eui = engine::ui;

// Fixed metrics: every code point advances half the font size, a line is the size high.
class RichTextTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    // The loader and the metrics are static and could still hold what another test set. The fixed
    // metrics apply only while no current metrics are set.
    eui::FontMetrics::setCurrent(nullptr);
    BGRichText::funLoadSprite = nullptr;
    BGRichText::setBuiltInSprites(&sprites);
    for (const char* name : {"coin", "gem"}) {
      eui::Sprite s;
      s.name = name;
      sprites.add(s);
    }
  }
  // The store is a member of this fixture, so the static pointer would dangle once the test object
  // is destroyed.
  void TearDown() override { BGRichText::setBuiltInSprites(nullptr); }

  // At the default size 40 a character advances 20 units, so the default box holds 50 on a line
  // and nothing wraps unless a test asks for a narrower one.
  BGRichText* richText(const std::string& content, Vec2 size = {1000, 200}, int fontSize = 40) {
    auto* rect = box("rich", nullptr, {0, 0}, size);
    auto* t = rect->object().addComponent<BGRichText>();
    t->setFontSize(fontSize);
    t->setText(content);
    return t;
  }

  eui::SpriteStore sprites;
};

TEST_F(RichTextTest, ALinkTurnsBlueAndCoversTheVerticesOfItsText) {
  BGRichText* t = richText("Hello <a href=shop>Buy</a>");
  EXPECT_EQ(t->outputText(), "Hello <color=blue>Buy</color>");
  ASSERT_EQ(t->hrefInfos().size(), 1u);
  EXPECT_EQ(t->hrefInfos()[0].name, "shop");
  // The indices count vertices, four per character of the output text with its tags included:
  // "Hello " is 6 and "<color=blue>" is 12, so the link starts at 18 * 4 = 72. "Buy" ends at 21 *
  // 4 = 84, and the end index is inclusive, hence 83.
  EXPECT_EQ(t->hrefInfos()[0].startIndex, 72);
  EXPECT_EQ(t->hrefInfos()[0].endIndex, 83);
  // The link's letters are laid out blue; the text before them keeps the text's colour.
  const auto& v = t->mesh().vertices;
  EXPECT_EQ(v[72].color.b, 1.0f);
  EXPECT_EQ(v[72].color.r, 0.0f);
  EXPECT_EQ(v[0].color.r, 1.0f);
  // Code points count, not bytes: a two-byte letter before the link moves it by one character.
  t->setText("H\u00e9llo <a href=shop>Buy</a>");
  // Counting bytes would make the prefix one longer and give 19 * 4 = 76.
  EXPECT_EQ(t->hrefInfos()[0].startIndex, 72);
}

TEST_F(RichTextTest, AWrappedLinkGetsABoxPerLineAndATapOnEitherReportsIt) {
  // 200 units hold ten characters of size 40.
  BGRichText* t = richText("<a href=shop>visit our shop</a>", {200, 200});
  // The link has 14 characters against ten per line, so "visit our" stays on the first line and
  // "shop" wraps to the second.
  std::vector<std::string> clicked;
  t->onHrefClick().add([&](const std::string& name) { clicked.push_back(name); });
  const auto& boxes = t->hrefInfos()[0].boxes;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_GT(boxes[0].y, boxes[1].y);  // the first line above the second
  tap(boxes[0].center());
  tap(boxes[1].center());
  EXPECT_EQ(clicked, (std::vector<std::string>{"shop", "shop"}));
  // "shop" is 80 units wide, so a point 40 past its end is still inside the 200-unit text; only
  // the link boxes decide whether a tap counts.
  tap({boxes[1].xMax() + 40, boxes[1].center().y});  // beside the second line: no link there
  EXPECT_EQ(clicked.size(), 2u);

  // Without links the text takes no clicks: a button behind it still gets them.
  t->setText("plain");
  EXPECT_FALSE(t->handlesPointerEvent(eui::PointerEventKind::Click));
}

TEST_F(RichTextTest, AlignmentTagsSetTheAlignmentAndLeaveTheirText) {
  struct Case {
    const char* text;
    const char* output;
    eui::TextAlignment alignment;
    bool isAlign;
  };
  // The flag tells that a tag carried a value, not that the value was understood: "sideways" sets
  // it and leaves the alignment alone, while an empty value does not set it. Both lose their tags
  // from the output all the same. Names match whatever their case.
  const Case cases[] = {
      {"<align=MiddleCenter>Hi</align>", "Hi", eui::TextAlignment::MiddleCenter, true},
      {"<align=lowerright>a</align>b", "ab", eui::TextAlignment::LowerRight, true},
      {"<align=>Hi</align>", "Hi", eui::TextAlignment::UpperLeft, false},
      {"<align=sideways>Hi</align>", "Hi", eui::TextAlignment::UpperLeft, true},
      {"no tags", "no tags", eui::TextAlignment::UpperLeft, false},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps an alignment set by an earlier row from showing up in a
    // later one.
    auto* rect = box(c.text, nullptr, {0, 0}, {400, 100});
    auto* t = rect->object().addComponent<BGRichText>();
    t->setText(c.text);
    EXPECT_EQ(t->outputText(), c.output) << c.text;
    EXPECT_EQ(t->alignment(), c.alignment) << c.text;
    EXPECT_EQ(t->is_align, c.isAlign) << c.text;
  }
}

TEST_F(RichTextTest, PicturesAreReusedCreatedAndDisabledAsTheTagsChange) {
  auto* rect = box("rich", nullptr, {0, 0}, {1000, 200});
  // Image children that exist before the text is set are taken in child order, so the first two
  // tags use p0 and p1 and only the third needs a new object.
  for (const char* name : {"p0", "p1"}) {
    auto* child = world.createObject(name, &rect->object());
    child->addComponent<eui::RectTransform>();
    child->addComponent<eui::Image>();
  }
  auto* t = rect->object().addComponent<BGRichText>();
  t->setText(
      "<quad name=coin size=30 width=1 /><quad name=gem size=40 width=9 /><quad name=coin size=50 width=1 "
      "/>");
  ASSERT_EQ(rect->object().childCount(), 3u);  // one more picture made
  auto pictures = t->pictures();
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0]->object().name(), "p0");
  EXPECT_EQ(pictures[1]->sprite()->name, "gem");
  EXPECT_EQ(pictures[2]->rectTransform()->sizeDelta(), (Vec2{50, 50}));  // the width has no effect
  EXPECT_TRUE(pictures[2]->enabled());

  // With one tag left the first picture takes over the new sprite, and the two spare ones are
  // disabled rather than destroyed, so the child count stays at three.
  t->setText("one <quad name=gem size=20 width=1 /> left");
  EXPECT_EQ(rect->object().childCount(), 3u);
  EXPECT_TRUE(rect->object().child(0)->getComponent<eui::Image>()->enabled());
  EXPECT_FALSE(rect->object().child(1)->getComponent<eui::Image>()->enabled());
  EXPECT_FALSE(rect->object().child(2)->getComponent<eui::Image>()->enabled());
  EXPECT_EQ(t->pictures()[0]->sprite()->name, "gem");
}

TEST_F(RichTextTest, APictureStandsOverItsPlaceholderWhichDrawsNothing) {
  BGRichText* t = richText("ab<quad name=coin size=40 width=1 />c");
  world.tick(0.0f);
  const auto& v = t->mesh().vertices;
  // "a" and "b" are characters 0 and 1, so the picture's placeholder is character 2 and owns
  // vertices 8 to 11.
  const int placeholder = 2;
  eui::Vec2 corner = v[placeholder * 4 + 3].position;
  // The placeholder collapses onto its top-left corner.
  for (int k = 1; k < 4; ++k) EXPECT_EQ(v[placeholder * 4 + k].position, v[placeholder * 4].position);
  eui::Image* picture = t->pictures().at(0);
  eui::Vec2 p = picture->rectTransform()->anchoredPosition();
  // A 40-unit picture is placed by its centre, so it lies 20 to the right of and 20 below the
  // placeholder's top-left corner.
  EXPECT_FLOAT_EQ(p.x, v[placeholder * 4].position.x + 20);
  EXPECT_FLOAT_EQ(p.y, corner.y - 20);  // the collapsed corner is the placeholder's top
  // Vertex 8 - 3 = 5 is the top-right corner of "b".
  EXPECT_EQ(v[placeholder * 4].position.x, v[placeholder * 4 - 3].position.x);  // right after "b"
}

TEST_F(RichTextTest, SizesThatDoNotParseAndTooManyPicturesAreHandled) {
  // "50%" is half the font size; a size the pattern admits but that is not a number takes the font size.
  BGRichText* t =
      richText("<quad name=coin size=50% width=1 /><quad name=coin size=.5 width=1 />", {1000, 200}, 40);
  ASSERT_EQ(t->pictures().size(), 2u);
  // Half of the font size 40 is 20. In the next tag ".5" does parse as a number and gives a
  // picture half a unit wide.
  EXPECT_EQ(t->pictures()[0]->rectTransform()->sizeDelta(), (Vec2{20, 20}));
  EXPECT_EQ(t->pictures()[1]->rectTransform()->sizeDelta(), (Vec2{0.5f, 0.5f}));
  // A name that loads nothing leaves the picture without a sprite.
  t->setText("<quad name=nothing size=10 width=1 />");
  EXPECT_FALSE(t->pictures()[0]->sprite());

  std::string many;
  // More tags than the limit: the extra ones get no picture, and the text is still accepted.
  for (int i = 0; i < 70; ++i) many += "<quad name=coin size=8 width=1 />";
  t->setText(many);
  EXPECT_EQ(t->pictures().size(), BGRichText::kMaxPictures);
  // The loader the scripts set is asked first.
  std::vector<std::string> asked;
  BGRichText::funLoadSprite = [&](const std::string& name) {
    asked.push_back(name);
    return sprites.find("gem");
  };
  t->setText("<quad name=ticket size=10 width=1 />");
  // The loader captures this test's locals by reference, so it has to be emptied before they go
  // out of scope.
  BGRichText::funLoadSprite = nullptr;
  EXPECT_EQ(asked, std::vector<std::string>{"ticket"});
  EXPECT_EQ(t->pictures()[0]->sprite()->name, "gem");
}

TEST_F(RichTextTest, ACopyOfTheTreeKeepsTheRichText) {
  // The kind is registered before the tree is cloned. The copy has to carry its links as well as
  // its raw text.
  registerRichTextKind();
  BGRichText* t = richText("see <a href=faq>the help</a>");
  engine::SceneObject* copy = eui::cloneObject(t->object(), nullptr);
  auto* copied = copy->getComponent<BGRichText>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->text(), "see <a href=faq>the help</a>");
  EXPECT_EQ(copied->hrefInfos().at(0).name, "faq");
}

TEST(RichTextRender, PicturesAndLinksDrawInTheirPlaces) {
  engine::sdl::TtfFontMetrics fonts;
  ASSERT_TRUE(fonts.ready());
  eui::FontMetrics::setCurrent(&fonts);
  eui::SpriteStore sprites;
  // loadAtlas returns an error message, so an empty string means success.
  ASSERT_EQ(sprites.loadAtlas("screens/atlases/ui.atlas.json", eui::folderReader(BINGO_CONTENT_DIR)), "");
  BGRichText::setBuiltInSprites(&sprites);
  std::string error;
  auto target = engine::sdl::OffscreenTarget::create(270, 120, error);
  ASSERT_TRUE(target) << error;
  eui::Screen::setSize(270, 120);
  {
    // The world sits in an inner scope so that it is destroyed before the font metrics and the
    // sprite store are unset below.
    engine::World world;
    auto* canvasObject = world.createObject("canvas");
    canvasObject->addComponent<eui::RectTransform>();
    auto* canvas = canvasObject->addComponent<eui::Canvas>();
    // Fitting 1080 units to 270 pixels scales by a quarter, so the 64-unit text draws at 16 pixels
    // and the 80-unit pictures at 20.
    canvas->setReferenceSize({1080, 480});
    canvas->setFit(eui::CanvasFit::Width);
    auto* o = world.createObject("rich", canvasObject);
    auto* r = o->addComponent<eui::RectTransform>();
    r->setSizeDelta({1000, 400});
    auto* t = o->addComponent<BGRichText>();
    t->setFontSize(64);
    t->setAlignment(eui::TextAlignment::MiddleCenter);
    t->setText(
        "Win <quad name=coin size=80 width=1 /> 500\nor <quad name=gem size=80 width=1 /> 5 <a "
        "href=shop>Shop</a>");
    world.tick(1.0f / 60.0f);
    engine::sdl::ScreenRenderer renderer(target->renderer(), sprites.textures(), &fonts);
    renderer.draw(world);
    EXPECT_TRUE(testing::matchesReference(
        target->pixels(), std::filesystem::path(BINGO_TEST_SOURCE_DIR) / "references" / "rich_text.png"));
  }
  BGRichText::setBuiltInSprites(nullptr);
  eui::FontMetrics::setCurrent(nullptr);
}

}  // namespace
}  // namespace bingo::ui
