#include "engine/sdl/screen_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/png_file.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_description.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "tests/support/reference_image.h"
#include "tests/support/temp_dir.h"

namespace bingo::engine::sdl {
namespace {

using testing::matchesReference;
using testing::pixelAt;

const std::filesystem::path kReferences = std::filesystem::path(BINGO_TEST_SOURCE_DIR) / "references";

// The pictures of the tests: a tile with a red 8-pixel border around white, for 9-slicing, and
// a picture in four coloured quadrants (red top-left, green top-right, blue bottom-left, yellow
// bottom-right) that shows which way textures are mapped.
PixelImage testPicture() {
  PixelImage p{64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255)};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4];
      if (x < 32) {
        bool edge = x < 8 || x >= 24 || y < 8 || y >= 24;
        px[1] = px[2] = edge ? 0 : 255;
      } else {
        bool right = x >= 48, bottom = y >= 16;
        px[0] = right == bottom ? 255 : 0;   // red top-left, yellow bottom-right
        px[1] = right ? 255 : 0;             // green top-right and yellow
        px[2] = bottom && !right ? 255 : 0;  // blue bottom-left
      }
    }
  }
  return p;
}

constexpr const char* kAtlas = R"({"format": "bingo-atlas", "version": 1, "picture": "test.png", "sprites": [
  {"name": "tile", "rect": [0, 0, 32, 32], "border": [8, 8, 8, 8]},
  {"name": "quads", "rect": [32, 0, 32, 32]}]})";

// Every widget kind on one screen: plain, sliced and filled images, a raw image, texts with
// markup, a pressed button, toggles, an input field, an open dropdown, a scroll view inside a
// mask, a half-transparent canvas group, nested masks and a rotated image.
constexpr const char* kWidgets = R"({"format": "bingo-screen", "version": 1,
 "atlases": ["test.atlas.json"], "fonts": ["DejaVuSans", "DejaVuSans-Bold"],
 "root": {"name": "root", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": {"Canvas": {}, "Image": {"color": "#202030", "raycastTarget": false}},
  "children": [
   {"name": "plain", "rect": {"position": [-380, 760], "size": [240, 240]}, "components": {"Image": {"sprite": "quads"}}},
   {"name": "sliced", "rect": {"position": [160, 760], "size": [560, 240]}, "components": {"Image": {"sprite": "tile", "type": "Sliced"}}},
   {"name": "fill_h", "rect": {"position": [-380, 440], "size": [240, 240]},
    "components": {"Image": {"sprite": "tile", "type": "Filled", "fillMethod": "Horizontal", "fill": 0.5}}},
   {"name": "fill_v", "rect": {"position": [0, 440], "size": [240, 240]},
    "components": {"Image": {"sprite": "tile", "type": "Filled", "fillMethod": "Vertical", "fill": 0.5}}},
   {"name": "fill_r", "rect": {"position": [380, 440], "size": [240, 240]},
    "components": {"Image": {"sprite": "quads", "type": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fill": 0.3}}},
   {"name": "raw", "rect": {"position": [-380, 120], "size": [240, 240]},
    "components": {"RawImage": {"texture": "test.atlas.json/test.png", "uvRect": [0.5, 0, 0.5, 1]}}},
   {"name": "label", "rect": {"position": [180, 120], "size": [560, 240]},
    "components": {"Text": {"text": "Plain <b>bold</b>\n<color=#FF4040>red</color> <i>slanted</i>", "font": "DejaVuSans",
                            "fontSize": 64, "alignment": "MiddleCenter"}}},
   {"name": "button", "rect": {"position": [-380, -200], "size": [240, 160]},
    "components": {"Image": {"sprite": "tile", "type": "Sliced"}, "Button": {"pressedColor": [0.5, 0.5, 0.5, 1]}}},
   {"name": "toggle", "rect": {"position": [-120, -200], "size": [160, 160]},
    "components": {"Image": {"sprite": "tile", "type": "Sliced"}, "Toggle": {"isOn": true, "graphic": "toggle/check"}},
    "children": [{"name": "check", "rect": {"size": [80, 80]}, "components": {"Image": {"color": "#30C050"}}}]},
   {"name": "field", "rect": {"position": [260, -200], "size": [440, 120]},
    "components": {"Image": {"color": "#FFFFFF"}, "InputField": {"text": "typed", "textComponent": "field/txt"}},
    "children": [{"name": "txt", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, 0]},
                  "components": {"Text": {"font": "DejaVuSans", "fontSize": 56, "alignment": "MiddleLeft", "color": "#000000"}}}]},
   {"name": "group", "rect": {"position": [-380, -500], "size": [240, 240]}, "components": {"CanvasGroup": {"alpha": 0.5}},
    "children": [{"name": "white", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": {"Image": {}}}]},
   {"name": "outer", "rect": {"position": [20, -500], "size": [280, 280]},
    "components": {"Image": {"color": "#FFFFFF30"}, "Mask": {}},
    "children": [{"name": "inner", "rect": {"position": [140, 140], "size": [280, 280]},
                  "components": {"Image": {"color": "#00000000"}, "Mask": {"showMaskGraphic": false}},
                  "children": [{"name": "red", "rect": {"size": [1000, 1000]}, "components": {"Image": {"color": "#FF0000"}}}]}]},
   {"name": "scroll", "rect": {"position": [380, -560], "size": [240, 240]},
    "components": {"Image": {"color": "#405060"}, "Mask": {}, "ScrollView": {"content": "scroll/content", "vertical": false}},
    "children": [{"name": "content", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "size": [600, 200]},
                  "children": [{"name": "a", "rect": {"position": [-200, 0], "size": [160, 160]}, "components": {"Image": {"sprite": "quads"}}},
                               {"name": "b", "rect": {"position": [0, 0], "size": [160, 160]}, "components": {"Image": {"sprite": "quads"}}}]}]},
   {"name": "rotated", "rect": {"position": [-300, -800], "size": [160, 160], "rotation": 30}, "components": {"Image": {"sprite": "quads"}}},
   {"name": "dropdown", "rect": {"position": [250, -820], "size": [400, 100]},
    "components": {"Image": {"color": "#E0E0F0"}, "Dropdown": {"options": ["One", "Two"], "template": "dropdown/Template",
                   "captionText": "dropdown/caption", "itemText": "dropdown/Template/Viewport/Content/Item/txt"}},
    "children": [
      {"name": "caption", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, 0]},
       "components": {"Text": {"font": "DejaVuSans", "fontSize": 48, "alignment": "MiddleLeft", "color": "#000000"}}},
      {"name": "Template", "active": false, "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 0], "size": [0, 180]},
       "components": {"Image": {"color": "#FFFFFF"}},
       "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 180]},
         "children": [{"name": "Item", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "position": [0, -45], "size": [0, 90]},
                       "components": {"Image": {"color": "#C0D0FF"}, "Toggle": {}},
                       "children": [{"name": "txt", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, 0]},
                                     "components": {"Text": {"font": "DejaVuSans", "fontSize": 44, "alignment": "MiddleLeft", "color": "#000000"}}}]}]}]}]}]}
  ]}})";

// 270 x 480 pixels: one pixel is four canvas units.
class RendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  void SetUp() override {
    ASSERT_EQ(writePng(temp / "test.png", testPicture()), "");
    std::string error;
    target = OffscreenTarget::create(kWidth, kHeight, error);
    ASSERT_TRUE(target) << error;
    ui::Screen::setSize(kWidth, kHeight);
    ui::Screen::setSafeAreaTop(0);
    ui::FontMetrics::setCurrent(&fonts);
    ASSERT_EQ(sprites.loadAtlasFromBytes("test.atlas.json", kAtlas, ui::folderReader(temp.path())), "");
    renderer = std::make_unique<ScreenRenderer>(target->renderer(), sprites.textures(), &fonts);
  }
  void TearDown() override { ui::FontMetrics::setCurrent(nullptr); }

  SceneObject* build(const char* json) {
    ui::ScreenLibrary library(sprites, ui::folderReader(temp.path()));
    ui::ScreenLoadResult loaded = library.loadFromBytes("test.screen.json", json);
    EXPECT_TRUE(loaded) << loaded.error;
    if (!loaded) return nullptr;
    SceneObject* root = library.instantiate(*loaded.description, world, nullptr);
    world.tick(1.0f / 60.0f);
    return root;
  }
  PixelImage draw() {
    renderer->draw(world);
    return target->pixels();
  }
  // The pixel of a canvas point (origin at the centre, y up).
  static testing::Pixel at(const PixelImage& p, float x, float y) {
    return pixelAt(p, static_cast<int>(kWidth / 2 + x / 4.0f), static_cast<int>(kHeight / 2 - y / 4.0f));
  }

  testing::TempDir temp;
  TtfFontMetrics fonts;
  ui::SpriteStore sprites;
  World world;
  std::unique_ptr<OffscreenTarget> target;
  std::unique_ptr<ScreenRenderer> renderer;
};

TEST_F(RendererTest, EveryWidgetKindMatchesItsReference) {
  SceneObject* root = build(kWidgets);
  ASSERT_TRUE(root);
  ASSERT_TRUE(fonts.ready());
  root->find("dropdown")->getComponent<ui::Dropdown>()->show();
  ui::PointerInput input(world);
  // Hold the button down: it shows its pressed tint.
  input.handle(
      InputEvent{InputEvent::Kind::PointerDown, 0, kWidth / 2 - 380 / 4.0f, kHeight / 2 + 200 / 4.0f, 0, {}});
  world.tick(1.0f / 60.0f);
  PixelImage p = draw();
  EXPECT_TRUE(matchesReference(p, kReferences / "every_widget.png"));

  // Textures map the right way up: red top-left, yellow bottom-right.
  testing::Pixel topLeft = at(p, -460, 840), topRight = at(p, -300, 840), bottomLeft = at(p, -460, 680);
  EXPECT_GT(topLeft.r, 200);
  EXPECT_LT(topLeft.g, 60);
  EXPECT_GT(topRight.g, 200);
  EXPECT_LT(topRight.r, 60);
  EXPECT_GT(bottomLeft.b, 200);
  // The scroll view's content is cut at its mask: the second picture shows only its left part.
  EXPECT_EQ(at(p, 380 + 130, -560).r, 0x20);
  // Sliced: the border keeps its width (red), the middle stretches (white).
  EXPECT_GT(at(p, 160, 760).g, 200);
  EXPECT_LT(at(p, 160 - 280 + 4, 760).g, 60);
  // Horizontal fill by half: the left half drawn, the right half shows the background.
  EXPECT_LT(at(p, -380 - 100, 440).g, 60);  // the tile's red edge at the left
  EXPECT_EQ(at(p, -380 + 60, 440).r, 0x20);
  // The canvas group halves white over the background.
  EXPECT_NEAR(at(p, -380, -500).g, (255 + 0x20) / 2, 4);
  // Nested masks: red only where both masks overlap.
  EXPECT_GT(at(p, 100, -420).r, 200);
  EXPECT_LT(at(p, 100, -420).g, 40);
  EXPECT_LT(at(p, 240, -300).r, 100);  // inside the inner mask only
  EXPECT_LT(at(p, -60, -580).r, 100);  // inside the outer mask only
  // The pressed button is darker than the plain tile it is made of.
  EXPECT_LT(at(p, -380, -200).g, 160);
}

TEST_F(RendererTest, PicturesUploadOnceAndTextsRenderOnlyWhenTheyChange) {
  SceneObject* root = build(kWidgets);
  ASSERT_TRUE(root);
  draw();
  EXPECT_EQ(renderer->stats().textureUploads, 1);
  int renders = renderer->texts().renders();
  EXPECT_GT(renders, 0);
  world.tick(1.0f / 60.0f);
  draw();
  EXPECT_EQ(renderer->stats().textureUploads, 0);
  EXPECT_EQ(renderer->texts().renders(), renders);

  auto* label = root->find("label")->getComponent<ui::Text>();
  label->setText("changed");
  draw();
  EXPECT_EQ(renderer->texts().renders(), renders + 1);
  label->setColor(ui::Color{0, 1, 0, 1});
  draw();
  EXPECT_EQ(renderer->texts().renders(), renders + 2);
  // A text that is gone frees its picture.
  std::size_t cached = renderer->texts().size();
  world.destroy(root->find("label"));
  world.tick(1.0f / 60.0f);
  draw();
  EXPECT_EQ(renderer->texts().size(), cached - 1);
}

TEST_F(RendererTest, ScreenshotsCanBeWrittenAndReadBack) {
  ASSERT_TRUE(build(kWidgets));
  PixelImage p = draw();
  ASSERT_EQ(writePng(temp / "shot.png", p), "");
  std::string error;
  PixelImage back = readPng(temp / "shot.png", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(back.rgba, p.rgba);
  EXPECT_NE(writePng(temp / "missing" / "shot.png", p), "");
  EXPECT_FALSE(OffscreenTarget::create(0, 10, error));
  EXPECT_FALSE(OffscreenTarget::create(OffscreenTarget::kMaxSide + 1, 10, error));
}

}  // namespace
}  // namespace bingo::engine::sdl
