/*
 * Drives tweens and sequences through simulated frames and compares object state, callback order
 * and handle state with values worked out by hand. The fixture owns a world with one object whose
 * components are the targets, and takes the tween manager from that world, so nothing moves until
 * a test ticks it. Sequence timing is table driven: a case builds a sequence, then checkpoints are
 * visited in time order. The remaining tests cover long frames, kill and complete, start values,
 * frozen time, ownership, and callbacks that change the tweens being run. Callbacks leave their
 * trace in a shared event list, which grows through a test and is not cleared.
 */
#include "engine/motion/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace bingo::engine::motion {
namespace {

using ui::CanvasGroup;
using ui::Image;
using ui::RectTransform;

class TweenTest : public ::testing::Test {
 public:
  TweenTest() {
    object = world.createObject("panel");
    rect = object->addComponent<RectTransform>();
    group = object->addComponent<CanvasGroup>();
    image = object->addComponent<Image>();
    // A frame of zero length steps the world once after the components are added, without using up
    // any tween time.
    world.tick(0.0f);
  }

  // Runs frames of `step` seconds until `seconds` have passed (binary fractions stay exact).
  void run(float seconds, float step = 0.125f) {
    // The loop takes whole frames, so a span that is no multiple of the step overshoots: 0.3 s at
    // 0.125 runs three frames, 0.375 s. Spans in these tests are therefore multiples of 0.125.
    for (float t = 0; t < seconds; t += step) world.tick(step);
  }
  // The returned callback holds its own copy of the text but points at the fixture, so it must not
  // run after the fixture is gone.
  std::function<void()> note(std::string what) {
    return [this, what] { events.push_back(what); };
  }

  // Declared before the manager reference, because members are initialised in this order and the
  // reference is bound from the world.
  World world;
  TweenManager& tweens = TweenManager::of(world);
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;
  CanvasGroup* group = nullptr;
  Image* image = nullptr;
  std::vector<std::string> events;
};

// Expected state at one moment. The event list is cumulative, so a callback that fires twice or
// out of order fails the comparison even if the alpha is right.
struct Checkpoint {
  float at;  // seconds since the start
  float alpha;
  std::vector<std::string> events;  // all events so far
  bool active;
};

struct TimingCase {
  // Reported through the trace, since the generated test name carries just an index.
  const char* name;
  std::function<void(TweenTest&, Sequence&)> build;
  std::vector<Checkpoint> checkpoints;
};

// The parameter is an index into the case table rather than the case itself.
class SequenceTiming : public TweenTest, public ::testing::WithParamInterface<int> {};

const std::vector<TimingCase>& timingCases() {
  // Built on first use and kept for the whole run, so references to its cases stay valid.
  static const std::vector<TimingCase> cases = {
      {"append_interval_append",
       [](TweenTest& t, Sequence& s) {
         // Timeline: fade in from 0 to 1 s, hold until 1.5 s, fade out until 2.5 s. At 2.0 s the
         // second fade is halfway, which gives alpha 0.5.
         s.append(fade(t.group, 1, 1).ease(Ease::Linear))
             .appendInterval(0.5f)
             .appendCallback(t.note("held"))
             .append(fade(t.group, 0, 1).ease(Ease::Linear))
             .onComplete(t.note("done"));
       },
       {{0.5f, 0.5f, {}, true},
        {1.0f, 1.0f, {}, true},
        {1.5f, 1.0f, {"held"}, true},
        {2.0f, 0.5f, {"held"}, true},
        {2.5f, 0.0f, {"held", "done"}, false}}},
      {"insert_runs_beside_and_callback_at_time",
       [](TweenTest& t, Sequence& s) {
         // The inserted scale runs from 0.5 to 1.0 s beside the fade and ends together with it, so
         // the sequence still completes at 1.0 s.
         s.append(fade(t.group, 1, 1).ease(Ease::Linear))
             .insert(0.5f, scaleTo(t.rect, 3, 0.5f).ease(Ease::Linear))
             .insertCallback(0.25f, t.note("quarter"))
             .onComplete(t.note("done"));
       },
       {{0.25f, 0.25f, {"quarter"}, true},
        {0.75f, 0.75f, {"quarter"}, true},
        {1.0f, 1.0f, {"quarter", "done"}, false}}},
      {"start_delay_applies_once",
       [](TweenTest& t, Sequence& s) {
         // The whole run takes 0.5 + 2 * 0.5 = 1.5 s. A delay repeated for each pass would make it
         // 2 s, and the checkpoint at 1.25 s would see no progress.
         s.append(fade(t.group, 1, 0.5f).ease(Ease::Linear))
             .appendCallback(t.note("pass"))
             .setDelay(0.5f)
             .setLoops(2);
       },
       {{0.5f, 0.0f, {}, true},
        {0.75f, 0.5f, {}, true},
        {1.0f, 1.0f, {"pass"}, true},
        // the second pass starts again from the start value read on the first start, without the delay
        {1.25f, 0.5f, {"pass"}, true},
        {1.5f, 1.0f, {"pass", "pass"}, false}}},
      {"loops_forever",
       [](TweenTest& t, Sequence& s) {
         // A loop count of -1 repeats without end, so "done" must stay out of the events. At 1.25
         // s two passes of 0.5 s are over and the third is halfway; at 2.0 s the fourth has just
         // ended.
         s.append(fade(t.group, 1, 0.5f).ease(Ease::Linear))
             .appendCallback(t.note("pass"))
             .setLoops(-1)
             .onComplete(t.note("done"));
       },
       {{0.25f, 0.5f, {}, true},
        {1.25f, 0.5f, {"pass", "pass"}, true},
        {2.0f, 1.0f, {"pass", "pass", "pass", "pass"}, true}}},
      {"zero_and_negative_durations_finish_at_once",
       [](TweenTest& t, Sequence& s) {
         // Both fades and the completion fall into the first frame. The steps still apply in
         // order, so alpha ends at the second target, 1, and not at 0.5.
         s.append(fade(t.group, 0.5f, 0)).append(fade(t.group, 1, -3)).onComplete(t.note("done"));
       },
       {{0.125f, 1.0f, {"done"}, false}}},
      {"interval_only_sequence_is_a_delayed_call",
       [](TweenTest& t, Sequence& s) { s.appendInterval(0.5f).appendCallback(t.note("fired")); },
       {{0.375f, 0.0f, {}, true}, {0.5f, 0.0f, {"fired"}, false}}},
  };
  return cases;
}

TEST_P(SequenceTiming, StepsLandAtTheirTimes) {
  const TimingCase& c = timingCases()[GetParam()];
  SCOPED_TRACE(c.name);
  // The expected alphas count from this start value.
  group->setAlpha(0);
  Sequence s = tweens.sequence(object);
  c.build(*this, s);
  float now = 0;
  for (const auto& cp : c.checkpoints) {
    // Only the time since the previous checkpoint is run, so checkpoints must be sorted by time
    // and lie on multiples of 0.125.
    run(cp.at - now);
    now = cp.at;
    EXPECT_NEAR(group->alpha(), cp.alpha, 1e-5f) << "at " << cp.at;
    EXPECT_EQ(events, cp.events) << "at " << cp.at;
    EXPECT_EQ(tweens.isActive(s), cp.active) << "at " << cp.at;
  }
}

// The range is half open and yields indices 0 to 5, one for each case. Adding a case to the table
// needs a higher upper bound, or it will not run.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceTiming, ::testing::Range(0, 6));

TEST_F(TweenTest, LongFramesCrossStepsAndPassesInOrder) {
  group->setAlpha(0);
  Sequence s = tweens.sequence(object);
  s.append(fade(group, 1, 0.125f))
      .appendCallback(note("a"))
      .appendInterval(0.0625f)
      .appendCallback(note("b"));
  s.setLoops(3).onComplete(note("done"));
  world.tick(0.25f);  // one frame covers the first pass (0.1875 s) and a third of the second
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
  // Total time is now 0.5 s: two passes take 0.375 s, and the remaining 0.125 s is just enough to
  // finish the third fade and fire its "a".
  world.tick(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
  // Three passes end at 0.5625 s, inside this frame, so the last "b" and the completion come out
  // of the same tick.
  world.tick(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "a", "b", "a", "b", "done"}));
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  group->setAlpha(0);
  TweenHandle killed = tweens.sequence(object)
                           .append(fade(group, 1, 1).ease(Ease::Linear))
                           .appendCallback(note("step"))
                           .onComplete(note("killed-done"));
  run(0.5f);
  tweens.kill(killed);
  // Goes well past the sequence's natural end at 1 s, so a kill that merely paused it or left its
  // callbacks pending would show up here.
  run(1.0f);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(tweens.isActive(killed));

  TweenHandle completed = tweens.sequence(object)
                              .append(scaleTo(rect, 2, 1))
                              .appendCallback(note("step"))
                              .setLoops(-1)
                              .onComplete(note("done"));
  run(0.25f);
  // Completing an endless sequence ends it after the current pass: the scale jumps to its target,
  // the outstanding step callback runs once and the completion callback follows.
  tweens.complete(completed);
  EXPECT_FLOAT_EQ(rect->localScale().x, 2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"step", "done"}));
  EXPECT_FALSE(tweens.isActive(completed));

  // Stale handles stay harmless, even after their slot was reused.
  TweenHandle fresh = tweens.tween(fade(group, 0, 1));
  tweens.kill(killed);
  tweens.complete(completed);
  EXPECT_TRUE(tweens.isActive(fresh));
  // A default-made handle refers to no tween and reads as inactive.
  EXPECT_FALSE(tweens.isActive(TweenHandle{}));
}

TEST_F(TweenTest, EveryTargetReachesItsEnd) {
  // The child hangs under the panel, which moves during the same half second. The world-space move
  // must still land on (50, 60) although its parent is shifting.
  auto* childObj = world.createObject("child", object);
  auto* child = childObj->addComponent<RectTransform>();
  rect->setAnchoredPosition({100, 0});
  image->setColor({1, 1, 1, 1});
  tweens.tween(moveAnchored(rect, {10, 20}, 0.5f));
  tweens.tween(moveWorld(child, {50, 60}, 0.5f));
  tweens.tween(rotateTo(child, -360, 0.5f).ease(Ease::Linear));
  tweens.tween(scaleYTo(child, 0, 0.5f));
  tweens.tween(colorTo(image, {0.5f, 0.25f, 0, 1}, 0.5f));
  float fill = 0;
  // Getter and setter refer to a local variable, so the tween has to finish before the test
  // returns.
  tweens.tween(floatTo([&] { return fill; }, [&](float v) { fill = v; }, 0.75f, 0.5f));
  run(0.25f);
  EXPECT_NEAR(child->rotation(), -180.0f, 1e-3f);  // the long way round, linearly
  run(0.25f);
  // Exact comparison is meant here: the last frame has to set the end value itself, not something
  // close to it. The world position gets a tolerance instead.
  EXPECT_EQ(rect->anchoredPosition(), (ui::Vec2{10, 20}));
  EXPECT_NEAR(child->worldPosition().x, 50.0f, 1e-3f);
  EXPECT_NEAR(child->worldPosition().y, 60.0f, 1e-3f);
  EXPECT_FLOAT_EQ(child->rotation(), -360.0f);
  EXPECT_FLOAT_EQ(child->localScale().y, 0.0f);
  EXPECT_FLOAT_EQ(child->localScale().x, 1.0f);
  EXPECT_EQ(image->color(), (ui::Color{0.5f, 0.25f, 0, 1}));
  EXPECT_FLOAT_EQ(fill, 0.75f);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
  group->setAlpha(0);
  tweens.sequence(object).appendInterval(0.5f).append(fade(group, 1, 0.5f).ease(Ease::Linear));
  run(0.25f);
  group->setAlpha(0.5f);  // changed before the fade starts: the fade runs from 0.5
  // At 0.75 s the fade is halfway through, so 0.5 + 0.5 * 0.5 = 0.75. A start value read while
  // building would have been 0 and given 0.5.
  run(0.5f);
  EXPECT_NEAR(group->alpha(), 0.75f, 1e-5f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsFrozen) {
  world.time().setTimeScale(0);
  group->setAlpha(0);
  // Gives the scale a known start, so that a value still at 1 later proves the scaled tween did
  // not move.
  rect->setLocalScale(1);
  tweens.tween(fade(group, 1, 0.5f).ease(Ease::Linear)).setUnscaled(true);
  tweens.tween(scaleTo(rect, 2, 0.5f));
  bool scaledCall = false, unscaledCall = false;
  // The last argument picks the clock: false follows the world's time scale, true ignores it. The
  // null guard ties the call to no object.
  tweens.delayedCall(
      0.25f, [&] { scaledCall = true; }, nullptr, false);
  tweens.delayedCall(
      0.25f, [&] { unscaledCall = true; }, nullptr, true);
  run(0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(rect->localScale().x, 1.0f);
  EXPECT_TRUE(unscaledCall);
  EXPECT_FALSE(scaledCall);
  world.time().setTimeScale(2);
  // With a time scale of 2, a quarter second of frames gives 0.5 s of scaled time, exactly the
  // length of the scale tween.
  run(0.25f);
  EXPECT_FLOAT_EQ(rect->localScale().x, 2.0f);
  EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTest, KillByOwnerAndDestroyedObjectsRunNoCallback) {
  auto* other = world.createObject("other");
  auto* otherRect = other->addComponent<RectTransform>();
  tweens.tween(fade(group, 0, 1)).onComplete(note("mine-1"));
  tweens.sequence(object).appendInterval(0.5f).appendCallback(note("mine-2"));
  TweenHandle theirs = tweens.tween(scaleTo(otherRect, 2, 1));
  // Neither a tween made straight from a component nor a sequence made for the object is spared,
  // so a plain tween counts as owned by its target's object.
  EXPECT_EQ(tweens.killOwnedBy(object), 2);
  EXPECT_TRUE(tweens.isActive(theirs));

  // A delayed call guarded by a component, and a tween on the object, both die with the object.
  tweens.delayedCall(0.25f, note("guarded"), otherRect, false);
  tweens.tween(moveAnchored(otherRect, {5, 5}, 1)).onComplete(note("tween-done"));
  world.destroy(other);
  // Checked before the next tick: destroying the object ends its tweens at once.
  EXPECT_FALSE(tweens.isActive(theirs));
  run(1.5f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayDestroyStartAndKill) {
  auto* victim = world.createObject("victim");
  auto* victimRect = victim->addComponent<RectTransform>();
  TweenHandle later;
  // The first callback destroys the guard of its own sequence: the second never runs.
  tweens.sequence(victim)
      .appendCallback([&] { world.destroy(victim); })
      .appendCallback(note("after-destroy"))
      .guardedBy(victimRect);
  // A callback that kills its own sequence and starts a new one in the freed slot: the new
  // one waits for the next step.
  TweenHandle self;
  self = tweens.sequence(object)
             .appendCallback([&] {
               // The handle is captured by reference and assigned before the first tick, so it
               // already names this sequence when the callback runs.
               tweens.kill(self);
               later = tweens.delayedCall(0, note("new"), nullptr, false);
             })
             .appendCallback(note("after-kill"))
             .onComplete(note("self-done"));
  // A callback that kills another running tween.
  TweenHandle target = tweens.tween(scaleTo(rect, 5, 1));
  // A zero delay still waits for a tick, so the kill happens while the manager is stepping its
  // tweens.
  tweens.delayedCall(
      0, [&] { tweens.kill(target); }, nullptr, false);
  world.tick(0.125f);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(tweens.isActive(later));
  EXPECT_FALSE(tweens.isActive(target));
  world.tick(0.125f);
  EXPECT_EQ(events, (std::vector<std::string>{"new"}));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, BuildingAfterTheFirstStepIsRefused) {
  group->setAlpha(0);
  Sequence s = tweens.sequence(object);
  s.append(fade(group, 1, 1));
  world.tick(0.125f);
  // Had this been accepted, the endless loop would keep the sequence active below. It ends instead
  // as first built, with alpha at 1 after one second.
  s.append(fade(group, 0, 1)).setLoops(-1);
  run(1.0f);
  EXPECT_FALSE(tweens.isActive(s));
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

}  // namespace
}  // namespace bingo::engine::motion
