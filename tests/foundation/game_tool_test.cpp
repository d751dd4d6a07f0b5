/*
 * Covers the game helpers with direct calls and known results, and the delays and scene helpers
 * through a frame fixture whose world the tests drive by hand. A positive delay is registered
 * first and fires during later ticks, so those tests tick before they check. The scene helpers
 * fill a null pointer passed by reference, looking it up by a path below a root object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/system_info.h"
#include "foundation/game_tool.h"
#include "foundation/multi_key_dictionary.h"
#include "tests/support/frame_fixture.h"

namespace bingo::foundation {
namespace {

TEST(GameToolTest, DigestsAndBase64) {
  EXPECT_EQ(GameTool::EncryptString(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(GameTool::EncryptString("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(GameTool::SHA1_Encrypt("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(GameTool::Base64Encode(""), "");
  // The input's UTF-8 bytes are encoded: é takes two, so the six bytes make eight characters with
  // no padding.
  EXPECT_EQ(GameTool::Base64Encode("héllo"), "aMOpbGxv");
  EXPECT_EQ(GameTool::Base64Decode("aMOpbGxv"), "héllo");
  EXPECT_EQ(GameTool::Base64Decode("YQ=="), "a");
  EXPECT_EQ(GameTool::Base64Decode("YWI="), "ab");
  EXPECT_EQ(GameTool::Base64Decode(" YW\nI= "), "ab");
  EXPECT_EQ(GameTool::Base64Decode("/w=="), "\xEF\xBF\xBD");  // a lone 0xFF byte is no UTF-8
  // Refused are a length that is no multiple of four, a = before the end, and more than two of
  // them.
  EXPECT_EQ(GameTool::Base64Decode("abc"), std::nullopt);
  EXPECT_EQ(GameTool::Base64Decode("a=bc"), std::nullopt);
  EXPECT_EQ(GameTool::Base64Decode("a==="), std::nullopt);
  // The text is decoded first and its bytes are listed as decimal numbers: AQID holds 1, 2 and 3.
  EXPECT_EQ(GameTool::ParamEncodeString("AQID"), "1,2,3");
  EXPECT_EQ(GameTool::ParamEncodeString(""), "");
  EXPECT_EQ(GameTool::ParamEncodeString("!!!!"), std::nullopt);
}

TEST(GameToolTest, ScramblerRoundTripsAndHidesTheBase64) {
  for (std::string s : {"", "a", "ab", "hello world", "日本語のテキスト", "{\"k\":[1,2,3]}"}) {
    std::string scrambled = GameTool::Encrypt(s);
    EXPECT_EQ(scrambled.find('='), std::string::npos);
    // Only inputs of more than two bytes are required to differ from plain Base64; the round trip
    // below is required of all.
    if (s.size() > 2) {
      EXPECT_NE(scrambled, GameTool::Base64Encode(s));
    }
    EXPECT_EQ(GameTool::Decrypt(scrambled), s);
  }
  EXPECT_EQ(GameTool::Decrypt("not scrambled!"), std::nullopt);
}

TEST(GameToolTest, RandomStrings) {
  std::set<std::size_t> lengths;
  // Both bounds are included. With lengths drawn evenly, 300 draws miss a given one with a chance
  // of (2/3)^300, so all three turn up in practice.
  for (int i = 0; i < 300; ++i) {
    std::string s = GameTool::GetRandomString(2, 4);
    lengths.insert(s.size());
    EXPECT_EQ(s.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
  }
  EXPECT_EQ(lengths, (std::set<std::size_t>{2, 3, 4}));
  EXPECT_EQ(GameTool::GetRandomString(5, 5).size(), 5u);
  EXPECT_EQ(GameTool::GetRandomString(-3, -5), "");
}

TEST(GameToolTest, TextChecks) {
  EXPECT_EQ(GameTool::FormatStr("0123456789", 4), "0123...");
  EXPECT_EQ(GameTool::FormatStr("0123", 4), "0123");
  EXPECT_EQ(GameTool::FormatStr("日本語です", 2), "日本...");  // characters, not bytes
  EXPECT_EQ(GameTool::FormatStr("abc", -1), "...");

  EXPECT_TRUE(GameTool::CheckString("^[0-9]+$", "12345"));
  // The pattern may match any part of the text, so a check of the whole text needs ^ and $.
  EXPECT_TRUE(GameTool::CheckString("[0-9]", "ab1"));
  EXPECT_FALSE(GameTool::CheckString("[0-9]", ""));
  // A pattern that is not a valid regex counts as no match.
  EXPECT_FALSE(GameTool::CheckString("(", "abc"));

  struct Case {
    const char* text;
    bool ok;
  } emails[] = {{"player@example.com", true},
                {"first.last+tag@mail.example.co", true},
                {"名前@例え.jp", true},
                {"no-at-sign.com", false},
                {"a@b", false},
                {"@example.com", false},
                {"a@@example.com", false},
                {"a b@example.com", false},
                {"", false},
                {"player@example.com\n", false}};
  for (const auto& e : emails) EXPECT_EQ(GameTool::IsEmail(e.text), e.ok) << e.text;
}

TEST(GameToolTest, HexColorAndPolar) {
  auto c = GameTool::HexColor("#FF000080");
  ASSERT_TRUE(c);
  EXPECT_FLOAT_EQ(c->r, 1.0f);
  EXPECT_FLOAT_EQ(c->g, 0.0f);
  // The optional fourth pair is alpha, here hex 80 = 128; without it alpha is 1.
  EXPECT_FLOAT_EQ(c->a, 128 / 255.0f);
  auto d = GameTool::HexColor("0x00ff7f");
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->g, 1.0f);
  EXPECT_FLOAT_EQ(d->b, 127 / 255.0f);
  EXPECT_FLOAT_EQ(d->a, 1.0f);
  EXPECT_FALSE(GameTool::HexColor("#FFF"));
  EXPECT_FALSE(GameTool::HexColor("#GG0000"));
  // Centre (1, 2), angle 0 and radius 3: the point lies 3 to the right, at (4, 2).
  Vector2 p = GameTool::Polar(1, 2, 0, 3);
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_TRUE(GameTool::IsAndroidAPILevelEnough("Android OS 12 / API-31"));
  EXPECT_FALSE(GameTool::IsAndroidAPILevelEnough("Android OS 5.1 / API-22"));
  // Without an argument: the device's own text.
  engine::SetOperatingSystemText("Android OS 5.0 / API-21");
  EXPECT_FALSE(GameTool::IsAndroidAPILevelEnough());
  engine::SetOperatingSystemText("");
  EXPECT_TRUE(GameTool::IsAndroidAPILevelEnough());
}

class GameToolDelays : public bingo::testing::FrameFixture {};

TEST_F(GameToolDelays, ScaledDelaysWaitWhilePausedRealDelaysDoNot) {
  int scaled = 0, real = 0, now = 0;
  GameTool::DelayNoUpdateAction([&] { ++now; }, 0);
  GameTool::DelayAction([&] { ++now; }, -1);
  // Delays of zero or less run inside the call, before any tick.
  EXPECT_EQ(now, 2);
  GameTool::PauseGame();
  GameTool::DelayNoUpdateAction([&] { ++scaled; }, 0.05f);
  GameTool::DelayAction([&] { ++real; }, 0.05f);
  // Ten ticks of 0.01 s add up to 0.1 s, twice the delay, so the scaled action is held back by the
  // pause and not by a lack of time.
  for (int i = 0; i < 10; ++i) world.tick(0.01f);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  GameTool::RestartGame();
  for (int i = 0; i < 10; ++i) world.tick(0.01f);
  EXPECT_EQ(scaled, 1);
}

class Marker : public engine::Component {};

TEST_F(GameToolDelays, InitializeHelpersFindOrAdd) {
  engine::SceneObject* panel = world.createObject("panel");
  engine::SceneObject* button = world.createObject("btn", world.createObject("top", panel));
  button->addComponent<Marker>();

  engine::SceneObject* found = nullptr;
  GameTool::InitializeSceneObject(found, panel, "top/btn");
  EXPECT_EQ(found, button);
  engine::SceneObject* self = nullptr;
  GameTool::InitializeSceneObject(self, panel, "");
  EXPECT_EQ(self, panel);
  engine::SceneObject* kept = panel;
  GameTool::InitializeSceneObject(kept, panel, "top/btn");
  EXPECT_EQ(kept, panel);  // a filled target is left alone

  Marker* onTop = nullptr;
  GameTool::InitializeCompont(onTop, panel, "top");
  ASSERT_NE(onTop, nullptr);  // added when missing
  EXPECT_EQ(&onTop->object(), panel->find("top"));

  std::vector<Marker*> all;
  GameTool::InitializeCompontsInChildren(all, panel, "");
  // One Marker was put on the button, the other was added to top by InitializeCompont above.
  EXPECT_EQ(all.size(), 2u);
}

TEST(MultiKeyDictionaryTest, InnerMapsAreMadeOnIndex) {
  MultiKeyDictionary<std::string, int, std::string> d;
  EXPECT_FALSE(d.ContainsKey("a", 1));
  d["a"][1] = "one";
  EXPECT_TRUE(d.ContainsKey("a", 1));
  EXPECT_FALSE(d.ContainsKey("a", 2));
  // Merely reading d["b"] creates an empty inner map, so size() then counts two outer keys, a and
  // b.
  EXPECT_TRUE(d["b"].empty());
  EXPECT_EQ(d.size(), 2u);
}

}  // namespace
}  // namespace bingo::foundation
