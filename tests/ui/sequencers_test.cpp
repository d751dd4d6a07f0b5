/*
 * Plays the animation sequencers on hand-built scene objects and checks, tick by tick, which
 * animation runs, what is visible and when a sequence ends. The fixture owns a bare world; a test
 * adds objects under root, fills a component's public lists, starts it by Play(), by autoplay or
 * by activating its object, and steps time. The animation lengths and time steps are exact binary
 * fractions, so a check can sit right on a boundary.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/motion/animator.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "ui/animation_controller.h"
#include "ui/spin_anim_auto_ctrl.h"
#include "ui/spin_anim_controller.h"
#include "ui/spin_animation_sequence.h"
#include "ui/ui_skin.h"

namespace bingo::ui {
namespace {

using engine::motion::AnimationCurve;
using engine::motion::SkeletonAnimation;
using engine::motion::SkeletonData;

// Parsed once and shared by the skeletons. The three lengths differ, so a wrong animation in a
// queue shows up as wrong timing.
std::shared_ptr<const SkeletonData> data() {
  static auto parsed = SkeletonData::parse("fx", R"({"skeleton": 1, "animations": [
    {"name": "a", "duration": 0.5}, {"name": "b", "duration": 0.25}, {"name": "c", "duration": 1}]})");
  return parsed.data;
}

class SequencerTest : public ::testing::Test {
 protected:
  SequencerTest() { root = world.createObject("root"); }

  engine::SceneObject* objectUnder(engine::SceneObject* parent, const std::string& name) {
    auto* o = world.createObject(name, parent);
    o->addComponent<engine::ui::RectTransform>();
    return o;
  }
  SkeletonAnimation* skeletonUnder(engine::SceneObject* parent, const std::string& name) {
    auto* s = objectUnder(parent, name)->addComponent<SkeletonAnimation>();
    s->setData(data());
    return s;
  }
  std::string playing(SkeletonAnimation* s) const {
    auto e = s->current(0);
    return e ? e->animationName() : "";
  }

  engine::World world;
  engine::SceneObject* root = nullptr;
};

TEST_F(SequencerTest, SpinControllerDrivesOnlyCompleteTriplesAndHidesEachAtItsEnd) {
  auto* ctrl = root->addComponent<SpinAnimController>();
  std::vector<SkeletonAnimation*> anims;
  for (int i = 0; i < 3; ++i) {
    anims.push_back(skeletonUnder(root, "anim" + std::to_string(i)));
    // A scale other than 1 shows both that the curve multiplies it and that the end puts it back.
    anims.back()->setTimeScale(2.0f);
  }
  ctrl->arr_spine_anims = anims;
  // Two curves for three animations and three times: the shortest list decides, so anims[2] gets
  // no player.
  ctrl->arr_anim_curves = {AnimationCurve({{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}}), AnimationCurve::linear()};
  ctrl->arr_total_time = {2.0f, 1.0f, 3.0f};
  ctrl->IsAutoPlay = true;
  world.tick(0.0f);
  ASSERT_EQ(ctrl->list_player.size(), 2u);
  EXPECT_TRUE(anims[0]->visible());
  EXPECT_TRUE(anims[2]->visible());  // never driven, never hidden

  world.tick(0.5f / 2);  // scaled frames are capped, so step in quarters
  world.tick(0.25f);
  EXPECT_FLOAT_EQ(anims[0]->timeScale(), 1.0f);  // curve 0.5 x its own 2
  EXPECT_FLOAT_EQ(anims[1]->timeScale(), 1.0f);  // linear curve at half its duration x 2
  EXPECT_FLOAT_EQ(anims[2]->timeScale(), 2.0f);
  // These 1.5 s take the total to 2 s: anims[1] is past its 1 s, anims[0] exactly at its 2 s.
  for (int i = 0; i < 6; ++i) world.tick(0.25f);  // 2 s in all
  EXPECT_FALSE(anims[1]->visible());
  EXPECT_FLOAT_EQ(anims[1]->timeScale(), 2.0f);
  EXPECT_TRUE(anims[0]->visible());  // exactly at its duration: still driven
  world.tick(0.25f);                 // the first frame after 2 s
  EXPECT_FALSE(anims[0]->visible());
  EXPECT_FLOAT_EQ(anims[0]->timeScale(), 2.0f);
  EXPECT_TRUE(ctrl->IsPlaying);
  world.tick(0.25f);  // one frame after the last player
  EXPECT_FALSE(ctrl->IsPlaying);
}

TEST_F(SequencerTest, SpinSequenceStepsThroughItsAnimationsAndShowsObjects) {
  auto* host = objectUnder(root, "host");
  // Kept inactive while it is being filled, so that activating it starts autoplay with the list
  // already in place.
  host->setActive(false);
  auto* anim = host->addComponent<SkeletonAnimation>();
  anim->setData(data());
  auto* seq = host->addComponent<SpinAnimationSequence>();
  auto* extra = objectUnder(root, "extra");
  seq->list_anim_cfgs = {{"a", true, 0.5f, {}, 0.0f}, {"b", false, 0.5f, {extra}, 0.25f}};
  seq->IsAutoPlay = true;
  host->setActive(true);
  world.tick(0.0f);
  EXPECT_EQ(playing(anim), "a");
  EXPECT_FALSE(extra->activeSelf());
  world.tick(0.25f);
  world.tick(0.25f);
  // "a" has had its 0.5 s, so "b" begins here; extra is due 0.25 s later, and the step ends at 1 s
  // although the animation "b" is only 0.25 s long.
  EXPECT_EQ(playing(anim), "b");
  world.tick(0.125f);
  EXPECT_FALSE(extra->activeSelf());
  world.tick(0.125f);
  EXPECT_TRUE(extra->activeSelf());
  world.tick(0.25f);
  EXPECT_TRUE(seq->is_finished);

  // An empty list finishes at once and shows nothing new.
  seq->list_anim_cfgs.clear();
  seq->Play();
  EXPECT_TRUE(seq->is_finished);
  EXPECT_EQ(playing(anim), "b");

  // Hiding the object finishes it and shows every step's objects.
  seq->list_anim_cfgs = {{"c", false, 5.0f, {extra}, 4.0f}};
  seq->Play();
  EXPECT_FALSE(extra->activeSelf());
  host->setActive(false);
  EXPECT_TRUE(seq->is_finished);
  EXPECT_TRUE(extra->activeSelf());
  world.destroy(extra);
  world.tick(0.0f);
  host->setActive(true);  // a destroyed object in the list is skipped
  seq->Play();
}

TEST_F(SequencerTest, SpinSequenceOnASkinnedObjectLeavesItsObjectsWhenHidden) {
  auto* host = objectUnder(root, "host");
  host->addComponent<UISkin>();  // skin 0, the one shown without a stored choice
  auto* seq = host->addComponent<SpinAnimationSequence>();
  auto* extra = objectUnder(root, "extra");
  seq->list_anim_cfgs = {{"a", false, 5.0f, {extra}, 4.0f}};
  seq->Play();
  EXPECT_FALSE(extra->activeSelf());
  // Like the hide in the test above, but with a UISkin on the object it ends the sequence without
  // showing extra.
  host->setActive(false);
  EXPECT_TRUE(seq->is_finished);
  EXPECT_FALSE(extra->activeSelf());
}

TEST_F(SequencerTest, SpinAutoCtrlQueuesAndHidesForItsTime) {
  auto* host = objectUnder(root, "host");
  host->setActive(false);
  auto* anim = host->addComponent<SkeletonAnimation>();
  anim->setData(data());
  auto* ctrl = host->addComponent<SpinAnimAutoCtrl>();
  auto* cover = objectUnder(root, "cover");
  ctrl->objs_ani = {{false, "a"}, {false, "b"}, {true, "nope"}, {true, "c"}};
  ctrl->objs_hide = {cover};
  ctrl->times_hide = 0.5f;
  host->setActive(true);
  EXPECT_FALSE(cover->activeSelf());
  world.time().setTimeScale(0.5f);  // the hide lasts real seconds
  // Each of these two ticks is 0.25 s real but 0.125 s scaled: the hide of 0.5 s is over after
  // both, while "a" is only halfway through its 0.5 s.
  world.tick(0.25f);
  EXPECT_EQ(playing(anim), "a");
  world.tick(0.25f);
  EXPECT_TRUE(cover->activeSelf());
  world.time().setTimeScale(1);
  world.tick(0.25f);
  // Scaled time is now 0.625 s, inside "b" (0.5 to 0.75 s); the next tick reaches 0.875 s. The
  // unknown "nope" is skipped, so "c" follows directly.
  world.tick(0.125f);
  EXPECT_EQ(playing(anim), "b");
  world.tick(0.25f);
  EXPECT_EQ(playing(anim), "c");
}

TEST_F(SequencerTest, AnimationControllerPlaysClipsAndReleasesOnHide) {
  auto* o = objectUnder(root, "card");
  auto* ctrl = o->addComponent<AnimationController>();
  // Different lengths let the return value of Play tell which clip was chosen.
  for (float length : {0.5f, 1.0f, 2.0f}) {
    ctrl->clips.push_back(std::make_shared<engine::motion::KeyframeClip>(
        "c", std::vector<engine::motion::ClipCurve>{}, false, length));
  }
  o->setActive(false);
  // An index past the list returns 0 and changes nothing: the object stays hidden and gets no
  // Animator.
  EXPECT_FLOAT_EQ(ctrl->Play(5), 0.0f);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->getComponent<engine::motion::Animator>(), nullptr);
  EXPECT_FLOAT_EQ(ctrl->Play(1), 1.0f);
  EXPECT_TRUE(o->activeSelf());
  auto* animator = o->getComponent<engine::motion::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->playing());
  o->setActive(false);
  EXPECT_FALSE(animator->playing());
  EXPECT_EQ(ctrl->playableGraph, nullptr);
}

}  // namespace
}  // namespace bingo::ui
