/*
 * Plays keyframe clips on a small scene and checks the values they write into its components. The
 * fixture builds a root with an image and an Animator, a child "card" with a transform and a
 * canvas group, and two clips: "appear", parsed from JSON, and a looping "spin" built in code.
 * Tests start a clip, by call or by parameter rule, then tick the World to advance it. The last
 * test feeds malformed JSON to the parser alone.
 */
#include "engine/motion/animator.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "foundation/game_tool.h"

namespace bingo::engine::motion {
namespace {

// A key is [time, value] or [time, value, in tangent, out tangent]. A curve with no path drives
// the Animator's own object; the one for "missing" has no target in the fixture, and the clip must
// play regardless.
constexpr const char* kAppear = R"({
  "clip": 1, "name": "appear",
  "curves": [
    {"path": "card", "property": "alpha", "keys": [[0, 0], [0.5, 1, 2, 2]]},
    {"path": "card", "property": "scale.x", "keys": [[0, 0.5, 1, 1], [1, 1.5, 1, 1]]},
    {"path": "card", "property": "position.y", "keys": [[0, 0, 0, "step"], [0.5, 40, 0, 0]]},
    {"property": "color.g", "keys": [[0, 1], [1, 0]]},
    {"path": "missing", "property": "rotation", "keys": [[0, 0], [1, 90]]}
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    root = world.createObject("main");
    root->addComponent<ui::RectTransform>();
    rootImage = root->addComponent<ui::Image>();
    card = world.createObject("card", root);
    cardRect = card->addComponent<ui::RectTransform>();
    cardGroup = card->addComponent<ui::CanvasGroup>();
    animator = root->addComponent<Animator>();
    auto appear = KeyframeClip::parse(kAppear);
    // EXPECT, since ASSERT returns from its function and so cannot be used in a constructor.
    EXPECT_TRUE(appear) << appear.error;
    animator->addClip(appear.clip);
    // Slopes of 360 on a rise of 360 in one second make the rotation linear. Clips are numbered in
    // the order added, so this is index 1 and "appear" is 0.
    animator->addClip(std::make_shared<KeyframeClip>(
        "spin",
        std::vector<ClipCurve>{
            {"card", ClipProperty::Rotation, AnimationCurve({{0, 0, 360, 360}, {1, 360, 360, 360}})}},
        true));
    world.tick(0.0f);
  }

  World world;
  SceneObject* root = nullptr;
  ui::Image* rootImage = nullptr;
  SceneObject* card = nullptr;
  ui::RectTransform* cardRect = nullptr;
  ui::CanvasGroup* cardGroup = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ClipsSampleTheirCurvesAndStopOnTheLastPose) {
  EXPECT_FLOAT_EQ(animator->play("appear"), 1.0f);
  EXPECT_FLOAT_EQ(cardGroup->alpha(), 0.0f);
  // Time goes in steps of 0.25 s because a single long tick would be capped at a third of a
  // second.
  world.tick(0.25f);
  EXPECT_FLOAT_EQ(cardRect->localScale().x, 0.75f);       // a straight line of slope 1 from 0.5
  EXPECT_FLOAT_EQ(cardRect->anchoredPosition().y, 0.0f);  // stepped until its next key
  // A quarter of the way along, the smooth step has covered 3 * 0.0625 - 2 * 0.015625 = 0.15625,
  // which leaves 0.84375.
  EXPECT_FLOAT_EQ(rootImage->color().g, 0.84375f);        // flat tangents: a smooth step down
  world.tick(0.25f);
  world.tick(0.25f);
  world.tick(0.25f);
  world.tick(0.25f);
  EXPECT_FALSE(animator->playing());
  EXPECT_FLOAT_EQ(cardGroup->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(cardRect->anchoredPosition().y, 40.0f);
  EXPECT_FLOAT_EQ(cardRect->localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(rootImage->color().g, 0.0f);
}

TEST_F(AnimatorTest, PlayByIndexNameAndParameter) {
  // A play that finds no clip returns 0 and starts nothing; otherwise the result is the clip's
  // length.
  EXPECT_FLOAT_EQ(animator->play(5), 0.0f);
  EXPECT_FLOAT_EQ(animator->play(-1), 0.0f);
  EXPECT_FLOAT_EQ(animator->play("nothing"), 0.0f);
  EXPECT_FALSE(animator->playing());

  animator->addRule({"state", 2, "spin"});
  animator->setInteger("state", 1);
  EXPECT_FALSE(animator->playing());
  animator->setInteger("state", 2);
  ASSERT_TRUE(animator->playing());
  EXPECT_EQ(animator->current()->name(), "spin");
  EXPECT_EQ(animator->getInteger("state"), 2);
  world.tick(0.25f);
  world.tick(0.25f);
  world.tick(0.25f);
  world.tick(0.25f);
  world.tick(0.25f);
  EXPECT_TRUE(animator->playing());  // a looping clip wraps
  // Five ticks make 1.25 s; the loop wraps to 0.25 s, a quarter of 360.
  EXPECT_NEAR(cardRect->rotation(), 90.0f, 1e-3f);

  EXPECT_FLOAT_EQ(animator->play(0), 1.0f);
  EXPECT_FLOAT_EQ(foundation::GameTool::GetClipLength(animator, "appear"), 1.0f);
  EXPECT_FLOAT_EQ(foundation::GameTool::GetClipLength(animator, "spin"), 1.0f);
  EXPECT_FLOAT_EQ(foundation::GameTool::GetClipLength(animator, "none"), 0.0f);
  EXPECT_FLOAT_EQ(foundation::GameTool::GetClipLength(nullptr, "appear"), 0.0f);
}

// Each message starts with the path to the bad member, array indexes included, and then gives the
// reason.
TEST(KeyframeClip, BadFilesNameTheBadMember) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"clip": 1})", "name: expected a non-empty text"},
      {R"({"clip": 1, "name": "a", "curves": [{"property": "size", "keys": []}]})",
       "curves[0].property: unknown \"size\""},
      {R"({"clip": 1, "name": "a", "curves": [{"property": "alpha", "keys": [[0]]}]})",
       "curves[0].keys[0]: expected [time, value] or [time, value, in, out]"},
      {R"({"clip": 1, "name": "a", "curves": [{"property": "alpha", "keys": [[-1, 0]]}]})",
       "curves[0].keys[0]: time outside 0 to 3600 seconds"},
      {R"({"clip": 1, "name": "a", "length": "long"})", "length: expected seconds from 0 to 3600"},
      {R"({"clip": 1, "name": "a", "speed": 2})", "speed: unknown member"},
  };
  for (const auto& [json, error] : cases) {
    auto r = KeyframeClip::parse(json);
    EXPECT_FALSE(r) << json;
    EXPECT_EQ(r.error, error);
  }
}

}  // namespace
}  // namespace bingo::engine::motion
