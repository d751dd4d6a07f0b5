/*
 * Tests that screen descriptions written as JSON turn into working UI components, that bad values
 * are refused with an error naming the exact place, and that a built tree saves back to the same
 * text. Most tests take one path: text goes through ScreenLibrary::loadFromBytes, the result is
 * checked, instantiate builds objects into a World, and world.tick moves them through time.
 * Skeletons and clips are found through MotionAssets, which is shared static state, so it has to
 * be filled before a description uses it and cleared when a test ends. The last test fills it from
 * a real folder on disk through startUiKit instead of by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/motion/animator.h"
#include "engine/motion/motion_assets.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/ui/screen_description.h"
#include "engine/world.h"
#include "tests/engine/ui/picture_bytes.h"
#include "ui/image_switch_effect.h"
#include "ui/rotate_effect.h"
#include "ui/scale_damp_effect.h"
#include "ui/spin_anim_auto_ctrl.h"
#include "ui/spin_anim_controller.h"
#include "ui/spin_animation_sequence.h"
#include "ui/text_vertical_gradient_effect.h"
#include "ui/ui_kit_kinds.h"
#include "ui/ui_kit_startup.h"

namespace bingo::ui {
namespace {

using engine::motion::MotionAssets;

// Supplies an in-memory file system, one atlas with the sprites f0 and f1, two skeletons and one
// clip to each test. The destructor body runs before the members are destroyed, so MotionAssets is
// emptied while world still exists.
class UiKitDescriptions : public ::testing::Test {
 protected:
  // The reader given to library captures this and looks into files only when it is called, so the
  // entries added in the constructor body below are still found although library is built first.
  UiKitDescriptions()
      : library(sprites, [this](std::string_view path) {
          auto it = files.find(std::string(path));
          // A path that is not in the map gives nullopt, which keeps a missing file distinct from
          // one with empty content.
          return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        }) {
    // The two 8x8 sprites lie side by side in the top left of this 16x16 picture. The atlas names
    // the picture without a folder, and the picture's entry sits in the same folder as the atlas.
    files["pics/fx.png"] = testing::pictureBytes(16, 16);
    files["pics/fx.atlas.json"] = R"({"format": "bingo-atlas", "version": 1, "picture": "fx.png", "sprites": [
        {"name": "f0", "rect": [0, 0, 8, 8]}, {"name": "f1", "rect": [8, 0, 8, 8]}]})";
    registerUiKitKinds();
    registerUiKitKinds();  // a second call changes nothing
    // Descriptions refer to skeletons by the first argument of parse, here "btn" and below "fx".
    // Clips are found by the name inside their own JSON instead.
    MotionAssets::addSkeleton(
        engine::motion::SkeletonData::parse(
            "btn", R"({"skeleton": 1, "animations": [{"name": "idle", "duration": 1}]})")
            .data);
    MotionAssets::addSkeleton(engine::motion::SkeletonData::parse("fx", R"({"skeleton": 1, "animations": [
        {"name": "a", "duration": 0.5}, {"name": "b", "duration": 0.25}]})")
                                  .data);
    // The last key sits at time 2, and that is what makes the clip 2 seconds long when the first
    // test asks for its length.
    MotionAssets::addClip(
        engine::motion::KeyframeClip::parse(
            R"({"clip": 1, "name": "appear", "curves": [{"property": "alpha", "keys": [[0, 0], [2, 1]]}]})")
            .clip);
  }
  ~UiKitDescriptions() override { MotionAssets::clear(); }

  // Wraps a components object in the smallest valid document. The argument is pasted in as it
  // stands, so it must be a complete JSON object; the two closing braces end the root and the
  // document.
  static std::string screen(const std::string& components) {
    return R"({"format": "bingo-screen", "version": 1, "root": {"name": "r", "components": )" + components +
           "}}";
  }

  // A root with these components over two children: "a" with a skeleton, and "b".
  static std::string tree(const std::string& components) {
    // The atlas is listed here because sprite names such as "f0" need it to resolve. Only "a"
    // carries a SkeletonAnimation, so "b" is a valid target for object lists but a wrong one for
    // skeleton lists.
    return R"({"format": "bingo-screen", "version": 1, "atlases": ["pics/fx.atlas.json"],
               "root": {"name": "r", "components": )" +
           components +
           R"(, "children": [{"name": "a", "components": {"SkeletonAnimation": {}}}, {"name": "b"}]}})";
  }

  // Declared before library, whose reader uses it, so it is also destroyed after library.
  std::map<std::string, std::string> files;
  // Must stay ahead of library, since library is constructed with it and members are built in
  // declaration order.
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
  // One tick is enough to start the described animation and the auto-played tween. With timeScale
  // 2, a tick of 0.25 s moves the track by 0.25 x 2 = 0.5 s, which the trackTime check below
  // relies on.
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
  // The key "1 1.2 0 step" reads as time 1, value 1.2, in tangent 0 and a stepped out tangent, so
  // the curve gives 1.2 at time 1.
  EXPECT_FLOAT_EQ(damp->scaleCurve.evaluate(1.0f), 1.2f);
  auto* rotate = root->getComponent<RotateEffect>();
  ASSERT_NE(rotate, nullptr);
  EXPECT_TRUE(engine::motion::TweenManager::of(world).isActive(rotate->tweener));  // auto-played
  EXPECT_FLOAT_EQ(root->getComponent<engine::motion::Animator>()->clipLength("appear"), 2.0f);
  // The green byte of #FF8000FF is 0x80, which is 128 of 255.
  EXPECT_FLOAT_EQ(root->getComponent<TextVerticalGradientEffect>()->colorTop.g, 128.0f / 255.0f);

  // This text comes from a tree that has already been ticked, while the one it is compared with
  // comes from a fresh tree. They match only if running state, such as the track time, stays out
  // of the saved text.
  std::string saved = engine::ui::saveScreenText(*root);
  auto again = library.loadFromBytes("saved.json", saved);
  ASSERT_TRUE(again) << again.error;
  EXPECT_EQ(engine::ui::saveScreenText(*library.instantiate(*again.description, world, nullptr)), saved);
}

TEST_F(UiKitDescriptions, BadValuesNameTheirPath) {
  // Each pair holds a components object and the whole error expected for it. The message is
  // compared in full, so a change of wording in the loader has to be made here as well.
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
  // EXPECT keeps the loop going after a mismatch, so one run covers all the cases. The components
  // text is printed when a bad description is accepted.
  for (const auto& [components, error] : cases) {
    auto r = library.loadFromBytes("bad.json", screen(components));
    EXPECT_FALSE(r) << components;
    EXPECT_EQ(r.error, error);
  }
}

TEST_F(UiKitDescriptions, BadListValuesNameTheItemAtFault) {
  // Indexes in the messages count from 0 and point to the first bad item: [1, "x"] fails at [1]
  // because 1 is a good number. Nested lists chain their indexes, as in
  // list_anim_cfgs[2].list_objs[1], where two empty configs and the path "b" are accepted first.
  // Paths start at the root, so 'a/b' is not found even though "b" exists next to "a".
  const std::pair<const char*, const char*> cases[] = {
      {R"({"SpinAnimController": {"arr_total_time": 3}})",
       "root: SpinAnimController.arr_total_time: expected a list of numbers"},
      {R"({"SpinAnimController": {"arr_total_time": [1, "x"]}})",
       "root: SpinAnimController.arr_total_time[1]: expected a number"},
      {R"({"SpinAnimController": {"arr_total_time": [1, -0.5]}})",
       "root: SpinAnimController.arr_total_time[1]: expected a number from 0"},
      {R"({"ImageSwitchEffect": {"anim_sprite": ["f0", "nope"]}})",
       "root: ImageSwitchEffect.anim_sprite[1]: unknown sprite 'nope'"},
      {R"({"ImageSwitchEffect": {"anim_sprite": [3]}})",
       "root: ImageSwitchEffect.anim_sprite[0]: expected a sprite name"},
      {R"({"ImageSwitchEffect": {"anim_sprite": "f0"}})",
       "root: ImageSwitchEffect.anim_sprite: expected a list of sprite names"},
      {R"({"SpinAnimController": {"arr_spine_anims": ["a", "b"]}})",
       "root: SpinAnimController.arr_spine_anims[1]: 'b' has no SkeletonAnimation"},
      {R"({"SpinAnimController": {"arr_spine_anims": ["a/zz"]}})",
       "root: SpinAnimController.arr_spine_anims[0]: no object at 'a/zz'"},
      {R"({"SpinAnimController": {"arr_spine_anims": [null]}})",
       "root: SpinAnimController.arr_spine_anims[0]: expected a path from the root"},
      {R"({"SpinAnimController": {"arr_anim_curves": [["0 0"], ["0 x"]]}})",
       "root: SpinAnimController.arr_anim_curves[1]: key 0: expected \"time value\" or \"time value in "
       "out\""},
      {R"({"SpinAnimController": {"arr_anim_curves": ["0 0"]}})",
       "root: SpinAnimController.arr_anim_curves[0]: expected a list of texts"},
      {R"({"SpinAnimController": {"arr_anim_curves": {}}})",
       "root: SpinAnimController.arr_anim_curves: expected a list of curves"},
      {R"({"SpinAnimAutoCtrl": {"objs_hide": "b"}})",
       "root: SpinAnimAutoCtrl.objs_hide: expected a list of paths from the root"},
      {R"({"SpinAnimAutoCtrl": {"objs_hide": ["b", "c"]}})",
       "root: SpinAnimAutoCtrl.objs_hide[1]: no object at 'c'"},
      {R"({"SpinAnimationSequence": {"list_anim_cfgs": {}}})",
       "root: SpinAnimationSequence.list_anim_cfgs: expected a list of objects"},
      {R"({"SpinAnimationSequence": {"list_anim_cfgs": [{}, 5]}})",
       "root: SpinAnimationSequence.list_anim_cfgs[1]: expected an object"},
      {R"({"SpinAnimationSequence": {"list_anim_cfgs": [{"speed": 1}]}})",
       "root: SpinAnimationSequence.list_anim_cfgs[0].speed: unknown property"},
      {R"({"SpinAnimationSequence": {"list_anim_cfgs": [{"isLoop": 1}]}})",
       "root: SpinAnimationSequence.list_anim_cfgs[0].isLoop: expected true or false"},
      {R"({"SpinAnimationSequence": {"list_anim_cfgs": [{"name": "a", "time": -1}]}})",
       "root: SpinAnimationSequence.list_anim_cfgs[0].time: expected a number from 0"},
      {R"({"SpinAnimationSequence": {"list_anim_cfgs": [{}, {}, {"list_objs": ["b", "a/b"]}]}})",
       "root: SpinAnimationSequence.list_anim_cfgs[2].list_objs[1]: no object at 'a/b'"},
      {R"({"SpinAnimationSequence": {"list_anim_cfgs": [{"list_objs": "b"}]}})",
       "root: SpinAnimationSequence.list_anim_cfgs[0].list_objs: expected a list of paths from the root"},
  };
  // These cases use tree() rather than screen(), because the sprite and path checks need an atlas
  // and child objects to look into. The errors are already reported by loadFromBytes, before
  // anything is instantiated.
  for (const auto& [components, error] : cases) {
    auto r = library.loadFromBytes("bad.json", tree(components));
    EXPECT_FALSE(r) << components;
    EXPECT_EQ(r.error, error);
  }
  // Errors below the root carry the object's path.
  auto r = library.loadFromBytes("bad.json", R"({"format": "bingo-screen", "version": 1, "root": {"name": "r",
      "children": [{"name": "x", "components": {"SpinAnimationSequence": {"list_anim_cfgs": [{"objs_time": "1"}]}}}]}})");
  // The path begins with the fixed word "root", not with the top object's own name "r", and goes
  // on with child names. The text "1" is refused for a number field rather than converted.
  EXPECT_EQ(r.error, "root/x: SpinAnimationSequence.list_anim_cfgs[0].objs_time: expected a number");
}

TEST_F(UiKitDescriptions, ListsBuildAndSaveBack) {
  // The lists contain repeats, an empty curve, an empty path and an empty config on purpose. Each
  // of these must keep its place, because the checks below go by index.
  const std::string description = tree(R"({
      "ImageSwitchEffect": {"anim_sprite": ["f1", "f0", "f1"]},
      "SpinAnimController": {"arr_spine_anims": ["a", "a"], "arr_anim_curves": [["0 0.5 0 step", "1 2"], []],
                             "arr_total_time": [1.5, 0]},
      "SpinAnimAutoCtrl": {"objs_hide": ["b", "", "a"]},
      "SpinAnimationSequence": {"list_anim_cfgs": [{"name": "a", "isLoop": true, "time": 0.5},
                                                   {"name": "b", "list_objs": ["b", "a"], "objs_time": 0.25}, {}]}})");
  auto loaded = library.loadFromBytes("lists.json", description);
  ASSERT_TRUE(loaded) << loaded.error;
  engine::SceneObject* root = library.instantiate(*loaded.description, world, nullptr);
  engine::SceneObject* a = root->find("a");
  engine::SceneObject* b = root->find("b");

  EXPECT_TRUE(root->activeSelf());  // a controller never hides its own object
  auto* frames = root->getComponent<ImageSwitchEffect>();
  ASSERT_EQ(frames->anim_sprite.size(), 3u);
  // Compared with what the store itself returns, so the list must refer to the store's sprites,
  // and the name order f1, f0 must be kept.
  EXPECT_EQ(frames->anim_sprite[0], sprites.find("f1"));
  EXPECT_EQ(frames->anim_sprite[1], sprites.find("f0"));
  auto* ctrl = root->getComponent<SpinAnimController>();
  auto* skeleton = a->getComponent<engine::motion::SkeletonAnimation>();
  // Both entries name "a", so the same component is expected twice; duplicates are not merged.
  EXPECT_EQ(ctrl->arr_spine_anims, (std::vector<engine::motion::SkeletonAnimation*>{skeleton, skeleton}));
  ASSERT_EQ(ctrl->arr_anim_curves.size(), 2u);
  // A straight line from 0.5 to 2 would give 1.25 here, so 0.5 shows that the step was read from
  // the fourth field of the key.
  EXPECT_FLOAT_EQ(ctrl->arr_anim_curves[0].evaluate(0.5f), 0.5f);  // held by the step tangent
  EXPECT_FLOAT_EQ(ctrl->arr_anim_curves[0].evaluate(1.0f), 2.0f);
  // An empty list of keys becomes an empty curve instead of being dropped, so curves stay lined up
  // by index with the times in arr_total_time.
  EXPECT_TRUE(ctrl->arr_anim_curves[1].empty());
  EXPECT_EQ(ctrl->arr_total_time, (std::vector<float>{1.5f, 0.0f}));
  auto* autoCtrl = root->getComponent<SpinAnimAutoCtrl>();
  ASSERT_EQ(autoCtrl->objs_hide.size(), 3u);
  EXPECT_EQ(autoCtrl->objs_hide[0].get(), b);
  // The empty path stands for the root itself.
  EXPECT_EQ(autoCtrl->objs_hide[1].get(), root);
  EXPECT_EQ(autoCtrl->objs_hide[2].get(), a);
  auto* seq = root->getComponent<SpinAnimationSequence>();
  ASSERT_EQ(seq->list_anim_cfgs.size(), 3u);
  EXPECT_EQ(seq->list_anim_cfgs[0].name, "a");
  EXPECT_TRUE(seq->list_anim_cfgs[0].isLoop);
  EXPECT_FLOAT_EQ(seq->list_anim_cfgs[0].time, 0.5f);
  EXPECT_TRUE(seq->list_anim_cfgs[0].list_objs.empty());
  ASSERT_EQ(seq->list_anim_cfgs[1].list_objs.size(), 2u);
  EXPECT_EQ(seq->list_anim_cfgs[1].list_objs[0].get(), b);
  EXPECT_EQ(seq->list_anim_cfgs[1].list_objs[1].get(), a);
  EXPECT_FLOAT_EQ(seq->list_anim_cfgs[1].objs_time, 0.25f);
  // An empty object is a valid config whose fields keep their defaults.
  EXPECT_EQ(seq->list_anim_cfgs[2].name, "");

  nlohmann::ordered_json saved = engine::ui::saveScreen(*root);
  EXPECT_EQ(saved["atlases"], nlohmann::ordered_json::array({"pics/fx.atlas.json"}));
  // Bound as const so that looking up a key cannot insert a null into saved, which is turned into
  // text further down. On a const value operator[] needs the key to be present.
  const auto& components = saved["root"]["components"];
  EXPECT_EQ(components["ImageSwitchEffect"]["anim_sprite"],
            nlohmann::ordered_json::array({"f1", "f0", "f1"}));
  EXPECT_EQ(components["SpinAnimController"]["arr_spine_anims"], nlohmann::ordered_json::array({"a", "a"}));
  EXPECT_EQ(components["SpinAnimController"]["arr_total_time"], nlohmann::ordered_json::array({1.5, 0.0}));
  EXPECT_EQ(components["SpinAnimController"]["arr_anim_curves"][1], nlohmann::ordered_json::array());
  // Object pointers are turned back into paths from the saved root, and the root becomes the empty
  // path again.
  EXPECT_EQ(components["SpinAnimAutoCtrl"]["objs_hide"], nlohmann::ordered_json::array({"b", "", "a"}));
  // Fields left at their defaults are not written, so the third config returns as {} and the first
  // has no list_objs or objs_time.
  EXPECT_EQ(components["SpinAnimationSequence"]["list_anim_cfgs"],
            nlohmann::ordered_json::parse(R"([{"name": "a", "isLoop": true, "time": 0.5},
                                              {"name": "b", "list_objs": ["b", "a"], "objs_time": 0.25}, {}])"));
  // The same tree is compared through two routes, so saveScreenText must format exactly as dump
  // with an indent of 2 does.
  std::string text = saved.dump(2);
  auto again = library.loadFromBytes("saved.json", text);
  ASSERT_TRUE(again) << again.error;
  EXPECT_EQ(engine::ui::saveScreenText(*library.instantiate(*again.description, world, nullptr)), text);

  // Saving a part of the tree leaves out the list items that point outside it.
  b->addComponent<SpinAnimAutoCtrl>()->objs_hide = {root, b, nullptr};
  nlohmann::ordered_json part = engine::ui::saveScreen(*b);
  // With b as the saved root, root lies outside and is left out, b itself becomes the empty path,
  // and the null entry is left out too.
  EXPECT_EQ(part["root"]["components"]["SpinAnimAutoCtrl"]["objs_hide"], nlohmann::ordered_json::array({""}));
}

TEST_F(UiKitDescriptions, DescribedSequencerAndControllerPlay) {
  // Runs a sequence and a controller side by side on one clock. The sequence plays "a" from 0 to
  // 0.5 s and "b" from 0.5 to 1 s, showing "extra" 0.25 s into "b", at 0.75 s. The controller
  // drives s0 for 1 s and s1 for 0.5 s, and each curve scales its skeleton's own speed of 2.
  auto loaded =
      library.loadFromBytes("play.json", R"({"format": "bingo-screen", "version": 1, "root": {"name": "r",
      "children": [
        {"name": "seq", "components": {
          "SkeletonAnimation": {"skeleton": "fx"},
          "SpinAnimationSequence": {"IsAutoPlay": true, "list_anim_cfgs": [
            {"name": "a", "isLoop": true, "time": 0.5},
            {"name": "b", "time": 0.5, "list_objs": ["extra", "seq", ""], "objs_time": 0.25}]}}},
        {"name": "extra"},
        {"name": "ctrl", "components": {"SpinAnimController": {"IsAutoPlay": true,
            "arr_spine_anims": ["ctrl/s0", "ctrl/s1"],
            "arr_anim_curves": [["0 0.5", "1 0.5"], ["0 0 1 1", "1 1 1 1"]],
            "arr_total_time": [1, 0.5]}},
         "children": [{"name": "s0", "components": {"SkeletonAnimation": {"skeleton": "fx", "timeScale": 2}}},
                      {"name": "s1", "components": {"SkeletonAnimation": {"skeleton": "fx", "timeScale": 2}}}]}]}})");
  ASSERT_TRUE(loaded) << loaded.error;
  engine::SceneObject* root = library.instantiate(*loaded.description, world, nullptr);
  auto* seqAnim = root->find("seq")->getComponent<engine::motion::SkeletonAnimation>();
  auto* seq = root->find("seq")->getComponent<SpinAnimationSequence>();
  engine::SceneObject* extra = root->find("extra");
  auto* s0 = root->find("ctrl/s0")->getComponent<engine::motion::SkeletonAnimation>();
  auto* s1 = root->find("ctrl/s1")->getComponent<engine::motion::SkeletonAnimation>();
  // Gives an empty name when track 0 holds nothing, so a stopped skeleton fails the comparison
  // instead of being dereferenced.
  auto playing = [](engine::motion::SkeletonAnimation* s) {
    auto e = s->current(0);
    return e ? e->animationName() : std::string();
  };

  // A tick of zero lets the auto-played components start without using up any time, so the times
  // below count from 0. All tick lengths are binary fractions, so their float sums are exact and
  // the checks on a boundary are reliable.
  world.tick(0.0f);
  EXPECT_TRUE(root->find("seq")->activeInHierarchy());  // its own object and the root are left alone
  EXPECT_EQ(playing(seqAnim), "a");
  EXPECT_FALSE(extra->activeSelf());  // hidden until its step's time
  // Curves are read at elapsed time divided by total time. For s1 that is 0.25 / 0.5 = 0.5, and
  // 0.5 x 2 gives 1; reading the curve at plain seconds would give 0.25 x 2 = 0.5. The flat curve
  // of s0 gives the same result either way.
  world.tick(0.25f);
  EXPECT_FLOAT_EQ(s0->timeScale(), 1.0f);  // 0.5 x its own 2
  EXPECT_FLOAT_EQ(s1->timeScale(), 1.0f);  // linear, half-way through 0.5 s
  // 0.5 s in total: the looping "a" ends because its step time is up, not because the animation
  // has run out.
  world.tick(0.25f);
  EXPECT_EQ(playing(seqAnim), "b");
  EXPECT_TRUE(s1->visible());  // exactly at its duration: still driven
  // 0.625 s: s1 is now past its 0.5 s and gets hidden, while "b" has run for only 0.125 s of the
  // 0.25 s that "extra" waits for.
  world.tick(0.125f);
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_FALSE(s1->visible());
  EXPECT_FLOAT_EQ(s1->timeScale(), 2.0f);  // given back when it stops
  // 0.75 s is the 0.5 s of the first step plus the objs_time of 0.25 s. s0 still has 0.25 s to go.
  world.tick(0.125f);
  EXPECT_TRUE(extra->activeSelf());
  EXPECT_TRUE(s0->visible());
  // 1 s is the sum of both step times, which completes the sequence.
  world.tick(0.25f);
  EXPECT_TRUE(seq->is_finished);
  world.tick(0.25f);  // 1.25 s: past the first animation's duration
  EXPECT_FALSE(s0->visible());
  // By now both skeletons have been hidden, so the controller has nothing left to drive and must
  // report that it has stopped.
  world.tick(0.25f);
  EXPECT_FALSE(root->find("ctrl")->getComponent<SpinAnimController>()->IsPlaying);
}

// Works without the fixture, so the component kinds, skeletons and clip it needs have to come from
// startUiKit.
TEST(UiKitStartup, RegistersKindsAndLoadsSkeletonsAndClipsOfAContentFolder) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(::testing::TempDir()) / "ui_kit_startup";
  // Leftovers of an earlier run would upset the exact counts below. A folder that does not exist
  // is no error for remove_all.
  fs::remove_all(folder);
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((folder / path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // startUiKit reads the folder.
    std::ofstream(folder / path) << text;
  };
  write("skeletons/coin.json", R"({"skeleton": 1, "animations": [{"name": "spin", "duration": 0.5}]})");
  write("skeletons/btn/bingo.json", R"({"skeleton": 1, "animations": [{"name": "on", "duration": 1}]})");
  // Its animation has no duration, so it must be reported and not counted.
  write("skeletons/bad.json", R"({"skeleton": 1, "animations": [{"name": "x"}]})");
  // Neither counted nor reported: the three expected errors all belong to other files.
  write("skeletons/notes.txt", "not a skeleton");
  write("clips/appear.json",
        R"({"clip": 1, "name": "appear", "curves": [{"property": "alpha", "keys": [[0, 0], [1, 1]]}]})");
  // A different file but the same clip name as appear.json. Clips are keyed by name, so the two
  // collide.
  write("clips/more/appear_copy.json", R"({"clip": 1, "name": "appear", "curves": []})");
  write("clips/broken.json", "{");

  UiKitContent content = startUiKit(folder);
  EXPECT_EQ(content.skeletons, 2u);
  EXPECT_EQ(content.clips, 1u);
  // Errors are read by index, so their order matters: skeletons come before clips, and
  // clips/broken.json comes before clips/more. Directory iteration has no fixed order of its own,
  // so startUiKit has to provide one.
  ASSERT_EQ(content.errors.size(), 3u);
  // rfind with position 0 can match only at the start, which makes this a prefix test and leaves
  // the rest of the message open.
  EXPECT_EQ(content.errors[0].rfind("skeletons/bad.json: animations[0].duration", 0), 0u)
      << content.errors[0];
  EXPECT_EQ(content.errors[1].rfind("clips/broken.json: ", 0), 0u) << content.errors[1];
  EXPECT_EQ(content.errors[2], "clips/more/appear_copy.json: a clip named \"appear\" is already loaded");
  // A loaded skeleton's key is its path relative to the content folder, with the subfolder and
  // extension included.
  ASSERT_TRUE(MotionAssets::skeleton("skeletons/btn/bingo.json"));
  EXPECT_TRUE(MotionAssets::skeleton("skeletons/btn/bingo.json")->findAnimation("on"));
  ASSERT_TRUE(MotionAssets::clip("appear"));
  // Length 1 belongs to the first file. The rejected copy has no curves, so it did not replace the
  // loaded clip.
  EXPECT_FLOAT_EQ(MotionAssets::clip("appear")->length(), 1.0f);

  // The kinds are known: a description naming the loaded skeleton builds and plays it.
  engine::ui::SpriteStore sprites;
  engine::ui::ScreenLibrary library(sprites, engine::ui::folderReader(folder));
  auto loaded =
      library.loadFromBytes("s.json", R"({"format": "bingo-screen", "version": 1, "root": {"name": "r",
      "components": {"SkeletonAnimation": {"skeleton": "skeletons/coin.json", "animation": "spin"},
                     "SpinAnimAutoCtrl": {"objs_hide": [""]}}}})");
  ASSERT_TRUE(loaded) << loaded.error;
  engine::World world;
  engine::SceneObject* root = library.instantiate(*loaded.description, world, nullptr);
  // Starts the described animation without moving time, so track 0 has an entry to look at.
  world.tick(0.0f);
  auto entry = root->getComponent<engine::motion::SkeletonAnimation>()->current(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->animationName(), "spin");
  // The assets outlive this test unless they are cleared, and other tests in the same process
  // would then find them.
  MotionAssets::clear();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace bingo::ui
