#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/motion/animator.h"
#include "engine/motion/motion_assets.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/ui/screen_description.h"
#include "engine/world.h"
#include "ui/rotate_effect.h"
#include "ui/scale_damp_effect.h"
#include "ui/text_vertical_gradient_effect.h"
#include "ui/ui_kit_kinds.h"

namespace bingo::ui {
namespace {

using engine::motion::MotionAssets;

class UiKitDescriptions : public ::testing::Test {
 protected:
  UiKitDescriptions() : library(sprites, [](std::string_view) { return std::optional<std::string>(); }) {
    registerUiKitKinds();
    registerUiKitKinds();  // a second call changes nothing
    MotionAssets::addSkeleton(
        engine::motion::SkeletonData::parse(
            "btn", R"({"skeleton": 1, "animations": [{"name": "idle", "duration": 1}]})")
            .data);
    MotionAssets::addClip(
        engine::motion::KeyframeClip::parse(
            R"({"clip": 1, "name": "appear", "curves": [{"property": "alpha", "keys": [[0, 0], [2, 1]]}]})")
            .clip);
  }
  ~UiKitDescriptions() override { MotionAssets::clear(); }

  static std::string screen(const std::string& components) {
    return R"({"format": "bingo-screen", "version": 1, "root": {"name": "r", "components": )" + components +
           "}}";
  }

  engine::ui::SpriteStore sprites;
  engine::ui::ScreenLibrary library;
  engine::World world;
};

TEST_F(UiKitDescriptions, EffectsSkeletonsAndAnimatorsBuildFromDescriptionsAndSaveBack) {
  auto loaded = library.loadFromBytes("fx.json", screen(R"({
      "SkeletonAnimation": {"skeleton": "btn", "animation": "idle", "loop": true, "timeScale": 2},
      "Animator": {"clips": ["appear"]},
      "ScaleDampEffect": {"MaxScale": 1.3, "scaleChangeCount": 4, "scaleCurve": ["0 0", "1 1.2 0 step"]},
      "RotateEffect": {"time": 1.5, "IsAutoPlay": true},
      "TextVerticalGradientEffect": {"colorTop": "#FF8000FF"}})"));
  ASSERT_TRUE(loaded) << loaded.error;
  engine::SceneObject* root = library.instantiate(*loaded.description, world, nullptr);
  world.tick(0.25f);
  auto* skeleton = root->getComponent<engine::motion::SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  ASSERT_TRUE(skeleton->current(0));
  EXPECT_EQ(skeleton->current(0)->animationName(), "idle");
  EXPECT_FLOAT_EQ(skeleton->current(0)->trackTime(), 0.5f);
  auto* damp = root->getComponent<ScaleDampEffect>();
  ASSERT_NE(damp, nullptr);
  EXPECT_FLOAT_EQ(damp->MaxScale, 1.3f);
  EXPECT_EQ(damp->scaleChangeCount, 4);
  EXPECT_FLOAT_EQ(damp->scaleCurve.evaluate(1.0f), 1.2f);
  auto* rotate = root->getComponent<RotateEffect>();
  ASSERT_NE(rotate, nullptr);
  EXPECT_TRUE(engine::motion::TweenManager::of(world).isActive(rotate->tweener));  // auto-played
  EXPECT_FLOAT_EQ(root->getComponent<engine::motion::Animator>()->clipLength("appear"), 2.0f);
  EXPECT_FLOAT_EQ(root->getComponent<TextVerticalGradientEffect>()->colorTop.g, 128.0f / 255.0f);

  std::string saved = engine::ui::saveScreenText(*root);
  auto again = library.loadFromBytes("saved.json", saved);
  ASSERT_TRUE(again) << again.error;
  EXPECT_EQ(engine::ui::saveScreenText(*library.instantiate(*again.description, world, nullptr)), saved);
}

TEST_F(UiKitDescriptions, BadValuesNameTheirPath) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"ScaleDampEffect": {"scaleCurve": ["0 x"]}})",
       "root: ScaleDampEffect.scaleCurve: key 0: expected \"time value\" or \"time value in out\""},
      {R"({"RotateEffect": {"time": -1}})", "root: RotateEffect.time: expected a number from 0"},
      {R"({"SkeletonAnimation": {"timeScale": -2}})",
       "root: SkeletonAnimation.timeScale: expected a number from 0"},
      {R"({"NumberChangeEffect": {"type": "Money"}})",
       "root: NumberChangeEffect.type: expected one of IntType, FloatType"},
      {R"({"MoveEffect": {"speed": 3}})", "root: MoveEffect.speed: unknown property"},
  };
  for (const auto& [components, error] : cases) {
    auto r = library.loadFromBytes("bad.json", screen(components));
    EXPECT_FALSE(r) << components;
    EXPECT_EQ(r.error, error);
  }
}

}  // namespace
}  // namespace bingo::ui
