/*
 * Checks the decoding of picture bytes into textures and the loading of atlases that cut a texture
 * into named sprites. Each test has its own fixture with an in-memory file map, served to the
 * atlas loader through reader(), and a log filled by the engine's log sink. A test puts bytes in,
 * decodes or loads, then compares textures, sprites, error strings and log lines with exact
 * expectations.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/sprite_store.h"
#include "tests/engine/ui/picture_bytes.h"

namespace bingo::engine::ui {
namespace {

class Sprites : public ::testing::Test {
 protected:
  Sprites() {
    // The sink holds a pointer to this fixture, so the destructor has to remove it; its body runs
    // before the log member is destroyed.
    setLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  ~Sprites() override { resetLogSink(); }
  ContentReader reader() {
    // Captures the fixture and not a copy of the map, so files added after reader() was called are
    // found too. An unknown path gives nullopt, which differs from an empty file.
    return [this](std::string_view path) -> std::optional<std::string> {
      auto it = files.find(std::string(path));
      return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> log;
};

TEST_F(Sprites, PngAndJpegDecodeToRgbaInTheStore) {
  TextureStore store;
  auto png = store.decode("a", testing::pictureBytes(3, 2));
  auto jpg = store.decode("b", testing::pictureBytes(16, 8, true));
  ASSERT_TRUE(png && jpg);
  const Texture* t = store.get(*png);
  EXPECT_EQ(t->width, 3);
  EXPECT_EQ(t->height, 2);
  // 3 x 2 pixels of four bytes make 24. The ASSERT also keeps the indexing below in bounds.
  ASSERT_EQ(t->rgba.size(), 3u * 2u * 4u);
  EXPECT_EQ(t->rgba[0], 200);
  EXPECT_EQ(t->rgba[3], 255);
  EXPECT_EQ(store.get(*jpg)->width, 16);
  // Replacing a picture keeps its id and tells the renderer by the revision.
  auto again = store.decode("a", testing::pictureBytes(4, 4));
  // Both sides are optionals, and png is known to hold a value, so this also proves that the
  // second decode succeeded.
  EXPECT_EQ(again, png);
  EXPECT_EQ(store.get(*png)->revision, 2u);
  EXPECT_TRUE(log.empty());
}

TEST_F(Sprites, BadAndHugePicturesAreRefusedWithALogLine) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;
  };
  // 8193 is one pixel over the side limit. 4200 x 4200 keeps within it, but at four bytes a pixel
  // needs 70,560,000 bytes, more than the 67,108,864 of 64 MiB.
  const Case cases[] = {
      {"not a picture", "GIF89a....", "picture 'x' refused: not a PNG or JPEG picture"},
      {"empty", "", "picture 'x' refused: no bytes or too many"},
      {"too wide", testing::pictureBytes(8193, 1), "picture 'x' refused: 8193 x 1 px is over 8192 px a side"},
      {"too many pixels", testing::pngHeaderOnly(4200, 4200),
       "picture 'x' refused: 4200 x 4200 px decodes to more than 64 MiB"},
      {"header claims a picture it does not hold", testing::pngHeaderOnly(64, 64), "picture 'x' refused: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    TextureStore store;
    EXPECT_FALSE(store.decode("x", c.bytes));
    EXPECT_EQ(store.size(), 0u);
    ASSERT_EQ(log.size(), 1u);
    // rfind from position 0 can match only at the start, so this is a prefix test. The last case
    // needs that, as its reason after the colon is left open.
    EXPECT_EQ(log[0].rfind(c.logged, 0), 0u) << log[0];
  }
}

TEST_F(Sprites, AtlasGivesNamedRegionsWithBordersAndPivots) {
  files["ui/common.png"] = testing::pictureBytes(64, 32);
  files["ui/common.atlas.json"] = R"({"format": "bingo-atlas", "version": 1, "picture": "common.png",
    "sprites": [{"name": "btn_ok", "rect": [0, 0, 32, 16], "border": [4, 4, 4, 4]},
                {"name": "dot", "rect": [32, 16, 8, 8], "pivot": [0, 1]}]})";
  SpriteStore sprites;
  // An empty string means success; otherwise the return value is the error text.
  ASSERT_EQ(sprites.loadAtlas("ui/common.atlas.json", reader()), "");
  auto ok = sprites.find("btn_ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->size(), (Vec2{32, 16}));
  EXPECT_EQ(ok->border, (SpriteBorder{4, 4, 4, 4}));
  EXPECT_EQ(ok->atlas, "ui/common.atlas.json");
  EXPECT_EQ(sprites.find("dot")->pivot, (Vec2{0, 1}));
  EXPECT_EQ(sprites.textures().get(ok->texture)->width, 64);
  EXPECT_TRUE(sprites.hasAtlas("ui/common.atlas.json"));

  struct Bad {
    const char* json;
    const char* error;
  };
  // These run after the good atlas is loaded, so 'dot' clashes with a sprite of another atlas.
  // 'far' fails because 60 + 8 = 68 passes the picture's width of 64.
  const Bad bad[] = {
      {R"({"format": "bingo-atlas", "version": 1, "picture": "common.png", "sprites": [{"name": "far", "rect": [60, 0, 8, 8]}]})",
       "atlas bad: sprite 'far': its rect leaves the picture"},
      {R"({"format": "bingo-atlas", "version": 1, "picture": "../secret.png", "sprites": []})",
       "atlas bad: picture: expected a path inside the atlas's folder"},
      {R"({"format": "bingo-atlas", "version": 1, "picture": "common.png", "sprites": [{"name": "dot", "rect": [0, 0, 1, 1]}]})",
       "atlas bad: sprites[0].name: a sprite named 'dot' exists"},
      {R"({"format": "bingo-atlas", "version": 1, "picture": "common.png", "sprites": [{"name": "x", "rect": [0, 0, 1]}]})",
       "atlas bad: sprites[0].rect: expected [x, y, width, height]"},
      {R"({"format": "bingo-atlas", "version": 1, "picture": "gone.png", "sprites": []})",
       "atlas bad: picture 'gone.png' cannot be read"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.error);
    // The name "bad" has no folder, so the picture is asked for as plain "common.png"; the lambda
    // puts "ui/" in front to find it in the map.
    EXPECT_EQ(sprites.loadAtlasFromBytes(
                  "bad", b.json, [this](std::string_view p) { return reader()("ui/" + std::string(p)); }),
              b.error);
    EXPECT_FALSE(sprites.find("far") || sprites.find("x"));
  }
  // Still the two sprites of the first atlas: a refused one adds nothing.
  EXPECT_EQ(sprites.size(), 2u);
}

}  // namespace
}  // namespace bingo::engine::ui
