/*
 * Runs the small visual effects, such as moves, fades, pulses, turns and counting numbers, on bare
 * scene objects and checks the values they write at chosen moments. A test attaches an effect,
 * sets its times and curves, starts it and ticks the world. Linear curves and steps of an eighth
 * of a second keep the expected values easy to work out. Completion callbacks are counted to show
 * that they run once, or not at all after a kill or restart. Some tests set the time scale to zero
 * to show which effects run on real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/motion/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "ui/alpha_in_and_out_effect.h"
#include "ui/alpha_wink_effect.h"
#include "ui/disppear_effect.h"
#include "ui/float_cycle_effect.h"
#include "ui/float_group_effect.h"
#include "ui/float_text_effect.h"
#include "ui/fly_effect.h"
#include "ui/fly_image_effect.h"
#include "ui/image_switch_effect.h"
#include "ui/move_effect.h"
#include "ui/move_in_and_out_effect.h"
#include "ui/number_change_effect.h"
#include "ui/rotate.h"
#include "ui/rotate_controller.h"
#include "ui/rotate_cycle_effect.h"
#include "ui/rotate_effect.h"
#include "ui/scale_cycle_effect.h"
#include "ui/scale_damp_effect.h"
#include "ui/scale_fade_cycle_effect.h"
#include "ui/text_vertical_gradient_effect.h"

namespace bingo::ui {
namespace {

using engine::ui::Vec2;
using namespace engine::motion;

class EffectTest : public ::testing::Test {
 protected:
  EffectTest() {
    object = world.createObject("fx");
    rect = object->addComponent<engine::ui::RectTransform>();
  }
  // Ticks in whole steps until the time is reached, so a duration that is not a multiple of the
  // step is rounded up: 0.3 s at the default step takes three ticks.
  void run(float seconds, float step = 0.125f) {
    for (float t = 0; t < seconds; t += step) world.tick(step);
  }
  // The tick of zero length lets the effect start without using up any play time. Whatever that
  // start reads, such as the object's position, must be in place before this call; effects whose
  // fields must be set first are added directly instead.
  template <class T>
  T* add() {
    T* c = object->addComponent<T>();
    world.tick(0.0f);  // its start step
    return c;
  }

  engine::World world;
  engine::SceneObject* object = nullptr;
  engine::ui::RectTransform* rect = nullptr;
};

TEST_F(EffectTest, FlyImageTakesSixtyPhysicsStepsThenCallsAndHides) {
  auto* fly = add<FlyImageEffect>();
  int calls = 0;
  fly->Init({0, 0}, {300, 400}, [&] { ++calls; });
  // The seed may change the path but neither its 60 points nor its end, which has to be the exact
  // target.
  for (int seed = 1; seed <= 5; ++seed) {
    FlyImageEffect::seedRandom(static_cast<unsigned>(seed));
    fly->Play(false);
    EXPECT_EQ(fly->points.size(), 60u);
    EXPECT_EQ(fly->points.back(), (Vec2{300, 400}));
  }
  // A frame of exactly the fixed step runs one physics step per tick, so the ticks below count
  // points on the path.
  const float step = engine::FrameTime::kFixedDeltaTime;
  for (int i = 1; i <= 59; ++i) world.tick(step);
  EXPECT_NE(rect->worldPosition(), (Vec2{300, 400}));
  world.tick(step);  // the 60th step lands
  EXPECT_NEAR(rect->worldPosition().x, 300.0f, 1e-3f);
  EXPECT_NEAR(rect->worldPosition().y, 400.0f, 1e-3f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(object->activeSelf());
  world.tick(step);  // the 61st calls back and hides the object
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(object->activeSelf());

  // A random point count stays within 50 to 69.
  for (int i = 0; i < 50; ++i) {
    fly->Play(true);
    EXPECT_GE(fly->points.size(), 50u);
    EXPECT_LE(fly->points.size(), 69u);
  }
}

TEST_F(EffectTest, ImageSwitchRunsRoundPlusOnePasses) {
  auto* image = object->addComponent<engine::ui::Image>();
  auto* fx = object->addComponent<ImageSwitchEffect>();
  std::vector<std::shared_ptr<const engine::ui::Sprite>> sprites;
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = "f" + std::to_string(i);
    sprites.push_back(s);
  }
  fx->anim_sprite = sprites;
  fx->frame = 8;  // a sprite every 0.125 s
  world.tick(0.0f);
  EXPECT_EQ(image->sprite(), sprites[0]);
  // The round count is the number of extra passes: with three sprites, 0 takes 3 frames and 2
  // takes 9.
  for (int rounds : {0, 2}) {
    int done = 0;
    fx->Play([&] { ++done; }, rounds);
    int frames = 0;
    // The frame limit turns an effect that does not end into a failed check instead of a hang.
    while (fx->bPlay && frames < 100) {
      world.tick(0.125f);
      ++frames;
    }
    EXPECT_EQ(done, 1) << rounds;
    EXPECT_EQ(frames, 3 * (rounds + 1)) << rounds;
    EXPECT_EQ(image->sprite(), sprites[2]) << "keeps the last sprite shown";
    // The index is rewound for the next play although the image still shows the last sprite.
    EXPECT_EQ(fx->spr_index, 0u);
  }
  fx->Play(true);
  // Ten frames are more than three passes over three sprites, so a play with an end would have
  // stopped.
  run(10 * 0.125f);
  EXPECT_TRUE(fx->bPlay);
}

class NumberChangeTest : public EffectTest {
 protected:
  // The text is attached first, so it is already there when the effect starts.
  NumberChangeTest() {
    text = object->addComponent<engine::ui::Text>();
    fx = add<NumberChangeEffect>();
  }
  engine::ui::Text* text = nullptr;
  NumberChangeEffect* fx = nullptr;
};

TEST_F(NumberChangeTest, CountsUpOneStepEveryFiftiethOfASecondInWholeNumbers) {
  fx->Init(0, 50);
  EXPECT_EQ(text->text(), "0");
  fx->Play();
  // Play takes the first step itself, so the list begins at "1" and not at the "0" that Init
  // showed.
  std::vector<std::string> shown{text->text()};
  for (int i = 0; i < 60; ++i) {
    // A tick of 0.05 s spans more than two intervals of 0.02 s, yet each tick may advance only one
    // step; catching up would skip numbers and the list would be shorter than 50.
    world.tick(0.05f);
    if (shown.back() != text->text()) shown.push_back(text->text());
  }
  ASSERT_EQ(shown.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], std::to_string(i + 1));
  EXPECT_FALSE(fx->counting());

  // Stop goes straight to the target. Whole numbers get thousands separators, and the float type
  // shows two decimals.
  fx->Init(0, 1234567);
  fx->Stop();
  EXPECT_EQ(text->text(), "1,234,567");
  fx->type = NumberChangeEffect::ShowType::FloatType;
  fx->Init(0, 2.5);
  fx->Stop();
  EXPECT_EQ(text->text(), "2.50");
}

TEST_F(NumberChangeTest, LowerTargetsJumpOrCountDownExactly) {
  fx->Init(0, 500);
  fx->Stop();
  // The value falls from 500 to 200 while reductions are off, so there is no counting at all.
  fx->SetTextValue(200, false);  // no reductions: jump
  EXPECT_EQ(text->text(), "200");
  EXPECT_FALSE(fx->counting());

  // Counting down with reductions lands on the target itself, never past it.
  fx->IsSupportReduce = true;
  fx->Step = 3;
  fx->SetTextValue(100, false);
  run(1.0f, 0.05f);
  EXPECT_EQ(text->text(), "100");
  EXPECT_EQ(fx->currentValue, 100.0);

  // A step that points away from the target, or no time between steps, shows the target at once.
  fx->IsSupportReduce = false;
  fx->Init(300, 10);
  fx->Play();
  EXPECT_EQ(text->text(), "10");
  fx->Speed = 0;
  fx->Init(10, 90);
  fx->Play();
  EXPECT_EQ(text->text(), "90");
}

TEST_F(EffectTest, ScaleDampTargetsFollowTheDamping) {
  auto* fx = add<ScaleDampEffect>();
  std::vector<float> peaks;
  fx->Init(1.0f, 1.3f, 0.5f);
  fx->scaleTime = 0.5f;
  fx->scaleCurve = AnimationCurve::linear();
  // One change goes up to the end scale and back. With ten allowed, the damping ends the swing
  // earlier.
  for (int count : {1, 10}) {
    fx->scaleChangeCount = count;
    int completed = 0;
    fx->Init([&] { ++completed; }, 0, 0);
    fx->Play();
    peaks.clear();
    float last = rect->localScale().x;
    bool rising = true;
    for (int i = 0; i < 200 && completed == 0; ++i) {
      world.tick(1.0f / 64.0f);
      float now = rect->localScale().x;
      // Records a turning point: the previous value is a peak or a trough when the direction
      // flips. A frame without change is ignored, as it would otherwise count as rising.
      if ((now < last) == rising && now != last) {
        peaks.push_back(last);
        rising = !rising;
      }
      last = now;
    }
    // No turn follows the last movement, so the resting value is added by hand.
    peaks.push_back(rect->localScale().x);
    EXPECT_EQ(completed, 1);
    if (count == 1) {
      EXPECT_EQ(peaks, (std::vector<float>{1.3f, 1.0f}));
    } else {
      ASSERT_EQ(peaks.size(), 5u);
      // The overshoot of 0.3 is halved and changes side each time: 1 + 0.3, 1 - 0.15, 1 + 0.075, 1
      // - 0.0375. The next would be 0.01875, but the effect goes to 1 exactly instead.
      EXPECT_NEAR(peaks[0], 1.3f, 1e-4f);
      EXPECT_NEAR(peaks[1], 0.85f, 1e-4f);
      EXPECT_NEAR(peaks[2], 1.075f, 1e-4f);
      EXPECT_NEAR(peaks[3], 0.9625f, 1e-4f);
      EXPECT_FLOAT_EQ(peaks[4], 1.0f);
    }
  }
}

TEST_F(EffectTest, KeepEffectsIgnorePlayWhileRunning) {
  auto* fx = add<RotateCycleEffect>();
  fx->Init(-10, 10);
  fx->toEndTime = fx->toBeginTime = 0.5f;
  fx->Play();
  EXPECT_FLOAT_EQ(rect->rotation(), 10.0f);  // the initial turn by beginZ
  run(0.25f);
  float mid = rect->rotation();
  fx->Play();  // running: no second initial turn
  EXPECT_FLOAT_EQ(rect->rotation(), mid);
  fx->Stop();
  fx->Play();
  // A new play after a stop turns the object again from where it stands, so the offset adds up
  // instead of being reset.
  EXPECT_FLOAT_EQ(rect->rotation(), mid + 10.0f);

  auto* other = world.createObject("bob");
  auto* bobRect = other->addComponent<engine::ui::RectTransform>();
  auto* bob = other->addComponent<FloatCycleEffect>();
  bob->distance = 40;
  bob->move_time = 0.5f;
  bob->move_curve = AnimationCurve::linear();
  bob->actTimes = 2;
  bob->Play();
  run(0.5f);
  // Up 40 units in the first half second and back down in the next.
  EXPECT_NEAR(bobRect->worldPosition().y, 40.0f, 1e-3f);
  run(0.5f);
  EXPECT_NEAR(bobRect->worldPosition().y, 0.0f, 1e-3f);
  other->setActive(false);  // disabling stops it
  run(0.25f);
  EXPECT_NEAR(bobRect->worldPosition().y, 0.0f, 1e-3f);
  EXPECT_FALSE(tweenRunning(*bob, bob->sequence));
}

TEST_F(EffectTest, RotateTurnsFullyOnUnscaledTime) {
  auto* fx = add<RotateEffect>();
  fx->time = 1.0f;
  // With the time scale at zero, a tween on scaled time would not move at all.
  world.time().setTimeScale(0);
  fx->Play();
  run(0.5f);
  EXPECT_NEAR(rect->rotation(), -180.0f, 1e-3f);
  run(0.5f);
  EXPECT_NEAR(rect->rotation(), -360.0f, 1e-3f);
  run(0.25f);
  EXPECT_NEAR(rect->rotation(), -90.0f, 1e-3f);  // and round again
  // Killing by owner stops every tween on the object, the effects' own too.
  EXPECT_EQ(tweensOf(*fx).killOwnedBy(object), 1);
  EXPECT_FALSE(tweenRunning(*fx, fx->tweener));
  fx->Play();
  EXPECT_TRUE(tweenRunning(*fx, fx->tweener));
}

TEST_F(EffectTest, AlphaInAndOutHoldsForTheLongerDelay) {
  auto* group = object->addComponent<engine::ui::CanvasGroup>();
  auto* fx = add<AlphaInAndOutEffect>();
  fx->move_in_time = 0.25f;
  fx->move_out_time = 0;  // a zero-length fade finishes at once
  fx->move_in_curve = AnimationCurve::linear();
  int done = 0;
  // The fade in ends at 0.25 s and the hold lasts 3 s, so the alpha is still 1 at 3.125 s. At 3.25
  // s the fade out of zero length and the callback happen in the same frame.
  fx->Init(3.0f, [&] { ++done; });
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  fx->Play();
  run(0.25f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  run(2.875f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(done, 0);
  run(0.125f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(EffectTest, DisablingKillsOrSnaps) {
  auto* group = object->addComponent<engine::ui::CanvasGroup>();
  auto* gone = add<DisppearEffect>();
  gone->alpha_time = gone->scale_time = 1;
  int called = 0;
  gone->PlayDissapear([&] { ++called; });
  run(0.5f);
  // Hidden halfway through a one-second effect. Showing the object again must not resume it, and
  // the 3 s that follow are more than enough for a surviving tween to reach its callback.
  object->setActive(false);
  object->setActive(true);
  run(3);
  EXPECT_EQ(called, 0);
  EXPECT_GT(group->alpha(), 0.0f);

  auto* move = object->addComponent<MoveEffect>();
  // The object is placed before Initialize, which takes this position as the end of the move.
  // Disabling then snaps to it instead of leaving the object halfway.
  rect->setAnchoredPosition({100, 0});
  move->Initialize();
  move->begin_anch_pos = {0, 0};
  move->move_time = 1;
  move->Play();
  run(0.25f);
  EXPECT_LT(rect->anchoredPosition().x, 100.0f);
  object->setActive(false);
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{100, 0}));
}

TEST_F(EffectTest, TextGradientColoursGlyphTopsAndBottoms) {
  auto* text = object->addComponent<engine::ui::Text>();
  text->setText("ab");
  auto* fx = add<TextVerticalGradientEffect>();
  fx->colorTop = {1, 0.5f, 0, 1};
  // The new colour was written straight to a field, so the mesh has to be marked for rebuilding
  // before it is read.
  text->markVerticesDirty();
  const auto& mesh = text->mesh();
  ASSERT_EQ(mesh.vertices.size(), 8u);
  const engine::ui::Color top = TextVerticalGradientEffect::to8Bit({1, 0.5f, 0, 1});
  // Channels are rounded to whole 8-bit values: 0.5 * 255 = 127.5 becomes 128.
  EXPECT_FLOAT_EQ(top.g, 128.0f / 255.0f);
  // Each glyph has four vertices, the first two along its top and the last two along its bottom.
  // The bottom colour was not set here, so green is the effect's default.
  for (std::size_t q = 0; q < 8; q += 4) {
    EXPECT_EQ(mesh.vertices[q].color, top);
    EXPECT_EQ(mesh.vertices[q + 1].color, top);
    EXPECT_EQ(mesh.vertices[q + 2].color, (engine::ui::Color{0, 1, 0, 1}));
    EXPECT_EQ(mesh.vertices[q + 3].color, (engine::ui::Color{0, 1, 0, 1}));
  }
  object->setActive(false);
  object->setActive(true);
  fx->setEnabled(false);
  EXPECT_EQ(text->mesh().vertices[0].color, text->color());
}

}  // namespace
}  // namespace bingo::ui

namespace bingo::ui {
namespace {

TEST_F(EffectTest, FloatTextRisesFromItsOriginFadesAndRestartsThere) {
  auto* text = object->addComponent<engine::ui::Text>();
  rect->setAnchoredPosition({10, 20});
  auto* fx = add<FloatTextEffect>();
  fx->move_time = 0.25f;
  fx->pause_time = 0.25f;
  fx->fade_time = 0.25f;
  fx->distance = 80;  // layout units
  fx->fade_curve = AnimationCurve::linear();
  int done = 0;
  fx->SetText("+150", [&] { ++done; });
  EXPECT_EQ(fx->ScoreText()->text(), "+150");
  // The rise takes 0.25 s and the pause another 0.25 s, so at 0.5 s the text is at 20 + 80 = 100
  // and the fade is about to begin. Half of the fade later the alpha is 0.5.
  run(0.5f);
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{10, 100}));
  EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
  run(0.125f);
  EXPECT_FLOAT_EQ(text->alpha(), 0.5f);
  run(0.125f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(text->alpha(), 0.0f);
  // Started again midway: back at the origin, fully shown, and the old completion never runs.
  fx->SetText("-20", [&] { done += 10; });
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{10, 20}));
  EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
  run(0.25f);
  fx->PlayAnim();
  // PlayAnim takes no text and puts up its own "50" in place of "-20".
  EXPECT_EQ(text->text(), "50");
  run(1.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(EffectTest, FlyAndSlideEffectsReachTheirPoints) {
  rect->setWorldPosition({200, 300});
  auto* fly = add<FlyEffect>();
  EXPECT_EQ(fly->endPos, (Vec2{200, 300}));  // where it was placed
  fly->fly_time = 0.5f;
  int landed = 0;
  // This Init gives only the starting point and keeps the recorded end; the one with two points
  // replaces both.
  fly->Init({0, 0}, [&] { ++landed; });
  EXPECT_EQ(rect->worldPosition(), (Vec2{0, 0}));
  fly->Play();
  run(0.5f);
  EXPECT_EQ(rect->worldPosition(), (Vec2{200, 300}));
  EXPECT_EQ(landed, 1);
  fly->Init({0, 0}, {-50, 60}, nullptr);
  fly->Play();
  run(0.25f);
  // A kill halfway leaves the object where it is, and the remaining time does not carry it on to
  // the end.
  fly->Kill();
  run(0.5f);
  EXPECT_NE(rect->worldPosition(), (Vec2{-50, 60}));

  // Without a canvas the screen's right edge is half its width from the centre.
  engine::ui::Screen::setSize(1000, 2000);
  auto* other = world.createObject("banner");
  auto* bannerRect = other->addComponent<engine::ui::RectTransform>();
  // The placed position is the middle of the slide, so it must be set before the tick that works
  // out both ends.
  bannerRect->setWorldPosition({10, 0});
  auto* slide = other->addComponent<MoveInAndOutEffect>();
  slide->move_in_time = slide->move_out_time = 0.25f;
  slide->delay_time = 0.25f;
  world.tick(0.0f);
  // Both ends lie 600 from the placed x of 10: half the 1000-unit screen plus 100 more, giving 10
  // - 600 = -590 and 10 + 600 = 610.
  EXPECT_EQ(slide->begin_pos, (Vec2{-590, 0}));
  EXPECT_EQ(slide->end_pos, (Vec2{610, 0}));
  EXPECT_EQ(bannerRect->worldPosition(), (Vec2{-590, 0}));
  int out = 0;
  slide->Init([&] { ++out; });
  slide->Play();
  run(0.25f);
  EXPECT_EQ(bannerRect->worldPosition(), (Vec2{10, 0}));
  // 0.25 s of waiting at the placed position and 0.25 s of sliding out.
  run(0.5f);
  EXPECT_EQ(bannerRect->worldPosition(), (Vec2{610, 0}));
  EXPECT_EQ(out, 1);
}

TEST_F(EffectTest, FloatGroupWaitsItsBeginDelayOnce) {
  auto* group = object->addComponent<engine::ui::CanvasGroup>();
  auto* fx = add<FloatGroupEffect>();
  fx->distance = 50;
  fx->move_time = fx->delay_time = fx->fade_time = 0.25f;
  int done = 0;
  fx->OnCompleted = [&] { ++done; };
  fx->Init(0.5f);
  // Init moves the object to a fixed starting place, whatever its position was before.
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{-177, 37}));
  fx->Play();
  run(0.5f);
  EXPECT_NEAR(rect->anchoredPosition().y, 37.0f, 1e-4f);  // still in its begin delay
  // Rise, wait and fade take 0.25 s each after the begin delay: y goes from 37 to 37 + 50 = 87,
  // and the alpha reaches 0 in the last frame.
  run(0.75f);
  EXPECT_NEAR(rect->anchoredPosition().y, 87.0f, 1e-4f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(fx->begin_delay_time, 0.0f);  // the next play starts at once
}

TEST_F(EffectTest, PulsesLoopAndResetWhenKilled) {
  auto* text = object->addComponent<engine::ui::Text>();
  auto* pulse = add<ScaleCycleEffect>();
  pulse->Init(0.8f, 1.2f);
  pulse->toEndScaleTime = pulse->toBeginScaleTime = 0.25f;
  pulse->toEndScaleCurve = pulse->toBeginScaleCurve = AnimationCurve::linear();
  pulse->Play();
  run(0.625f);  // two and a half quarter-steps into the loop
  // One full pulse takes 0.5 s, and the remaining 0.125 s is half of a leg, so the scale is midway
  // between 0.8 and 1.2.
  EXPECT_NEAR(rect->localScale().x, 1.0f, 1e-4f);
  pulse->Kill();
  EXPECT_FLOAT_EQ(rect->localScale().x, 1.2f);
  rect->setLocalScale(3.0f);
  pulse->Kill();  // not running: nothing to reset
  EXPECT_FLOAT_EQ(rect->localScale().x, 3.0f);

  auto* blink = add<ScaleFadeCycleEffect>();
  blink->BRToBeginFadeTime = blink->BRToEndedFadeTime = 0.25f;
  blink->BRToEndScaleCurve = blink->BRToBeginScaleCurve = AnimationCurve::linear();
  world.time().setTimeScale(0);  // the blink runs on real time
  blink->PlayFadeBR(2);
  run(0.25f);
  // One leg of 0.25 s takes the text down to the lowest alpha of the blink.
  EXPECT_NEAR(text->alpha(), 0.3f, 1e-4f);
  blink->PlayFadeBR(5);  // running: kept
  // Two passes of two 0.25 s legs end at 1 s in all. Had the second call's count of 5 been taken,
  // the blink would still be running.
  run(0.75f);
  EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
  EXPECT_FALSE(tweenRunning(*blink, blink->BRSequenceFade));  // two passes, then done
  world.time().setTimeScale(1);

  auto* wink = object->addComponent<engine::ui::Image>();
  auto* fx = add<AlphaWinkEffect>();
  fx->Init(1.0f, 0.0f);
  fx->beTime = fx->ebTime = 0.25f;
  fx->beCurve = fx->ebCurve = AnimationCurve::linear();
  fx->Play();
  run(1.125f);
  // A wink down and up takes 0.5 s, so 1.125 s is two winks and half of a leg: the alpha is
  // halfway from 1 to 0, and the loop goes on.
  EXPECT_NEAR(wink->alpha(), 0.5f, 1e-4f);
  EXPECT_TRUE(tweenRunning(*fx, fx->sequence));
}

TEST_F(EffectTest, RotateAboutYShowsAsTheCosineOfTheXScale) {
  rect->setLocalScale(2.0f);
  auto* spin = add<Rotate>();
  // Nine ticks of 0.1 s give 90 degrees, a speed of 100 degrees a second.
  for (int i = 0; i < 9; ++i) world.tick(0.1f);  // 90 degrees
  EXPECT_NEAR(spin->angle.y, 90.0f, 1e-3f);
  EXPECT_NEAR(rect->localScale().x, 0.0f, 1e-4f);
  for (int i = 0; i < 9; ++i) world.tick(0.1f);
  // At 180 degrees the cosine is -1. The x scale has just been 0, so the effect must work from the
  // scale it started with; multiplying the current one would leave it at 0.
  EXPECT_NEAR(rect->localScale().x, -2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(rect->localScale().y, 2.0f);

  auto* other = world.createObject("wheel");
  auto* wheel = other->addComponent<engine::ui::RectTransform>();
  other->addComponent<RotateController>();
  // This object was not set up through add, so it needs its own start step.
  world.tick(0.0f);
  run(0.6f, 0.1f);
  // Half a turn clockwise in six ticks of 0.1 s, or 300 degrees a second.
  EXPECT_NEAR(wheel->rotation(), -180.0f, 1e-2f);
}

}  // namespace
}  // namespace bingo::ui
