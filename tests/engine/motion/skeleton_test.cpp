/*
 * Runs skeleton animations in a World and checks which one is playing, which callbacks fire and in
 * what order. The fixture's callbacks turn completions and events into strings in one list, so the
 * order across both kinds can be compared. Most of the time passes in ticks of 0.125 s through
 * run(), and a table of queue cases checks when each entry takes over from the one before. The
 * parser is tested on its own with malformed JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/motion/skeleton_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace bingo::engine::motion {
namespace {

// Durations and event times are multiples of 0.125 s, so they fall exactly on a tick of run(), and
// such binary fractions add up without rounding error.
constexpr const char* kData = R"({
  "skeleton": 1,
  "animations": [
    {"name": "intro", "duration": 1, "frames": ["intro_0", "intro_1"], "events": [{"name": "hit", "time": 0.5}]},
    {"name": "loop", "duration": 0.5, "frames": ["loop_0"], "events": [{"name": "beat", "time": 0}]},
    {"name": "outro", "duration": 0.25, "frames": ["outro_0", "outro_1"]}
  ]
})";

class SkeletonTest : public ::testing::Test {
 public:
  SkeletonTest() {
    // The sink captures this fixture, so the destructor must take it down before logs is
    // destroyed.
    setLogSink([this](LogLevel, std::string_view line) { logs.emplace_back(line); });
    auto parsed = SkeletonData::parse("btn", kData);
    EXPECT_TRUE(parsed) << parsed.error;
    object = world.createObject("anim");
    object->addComponent<ui::RectTransform>();
    skeleton = object->addComponent<SkeletonAnimation>();
    skeleton->setData(parsed.data);
    skeleton->onComplete = [this](SkeletonTrackEntry& e) {
      events.push_back("complete " + e.animationName());
    };
    skeleton->onEvent = [this](SkeletonTrackEntry&, const SkeletonEventData& ev) {
      events.push_back(ev.name);
    };
    world.tick(0.0f);
  }
  ~SkeletonTest() override { resetLogSink(); }

  // Rounds the time up to whole steps. The default step stays under the World's cap of a third of
  // a second, so no time is lost.
  void run(float seconds, float step = 0.125f) {
    for (float t = 0; t < seconds; t += step) world.tick(step);
  }
  std::string playing() const {
    auto e = skeleton->current(0);
    return e ? e->animationName() : "";
  }

  World world;
  SceneObject* object = nullptr;
  SkeletonAnimation* skeleton = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> logs;
};

struct QueueCase {
  const char* name;
  std::function<void(SkeletonAnimation&)> build;
  // Times count from the start of the case and must rise, since the test runs only the gap between
  // neighbours. Pairs one step apart, such as 0.875 and 1.0, pin the switch to a single tick.
  std::vector<std::pair<float, std::string>> playingAt;  // seconds since the start -> animation
};

class SkeletonQueue : public SkeletonTest, public ::testing::WithParamInterface<int> {};

const std::vector<QueueCase>& queueCases() {
  static const std::vector<QueueCase> cases = {
      {"add_zero_delay_after_the_end",
       [](SkeletonAnimation& s) {
         s.setAnimation(0, "intro", false);
         // A delay of 0 means right after the previous entry's end, not at once: intro lasts 1 s,
         // so outro starts at 1.0.
         s.addAnimation(0, "outro", false, 0);
       },
       {{0.875f, "intro"}, {1.0f, "outro"}}},
      {"add_negative_delay_overlaps_the_end",
       [](SkeletonAnimation& s) {
         s.setAnimation(0, "intro", false);
         // A negative delay counts back from that end: 1 - 0.25 = 0.75.
         s.addAnimation(0, "outro", false, -0.25f);
       },
       {{0.625f, "intro"}, {0.75f, "outro"}}},
      {"add_positive_delay_counts_from_the_start",
       [](SkeletonAnimation& s) {
         s.setAnimation(0, "intro", false);
         s.addAnimation(0, "outro", false, 0.25f);
       },
       {{0.125f, "intro"}, {0.25f, "outro"}}},
      {"add_behind_a_loop_waits_for_the_loop_end",
       [](SkeletonAnimation& s) {
         s.setAnimation(0, "loop", true);
         // A loop has no final end, so the end of its current pass is used, here 0.5.
         s.addAnimation(0, "outro", false, 0);
       },
       {{0.375f, "loop"}, {0.5f, "outro"}}},
      {"add_behind_a_queued_entry_chains",
       [](SkeletonAnimation& s) {
         s.setAnimation(0, "outro", false);
         s.addAnimation(0, "intro", false, 0);
         // Counts from the start of intro, the entry queued before it: 0.25 + 0.5 = 0.75.
         s.addAnimation(0, "loop", true, 0.5f);
       },
       {{0.125f, "outro"}, {0.25f, "intro"}, {0.625f, "intro"}, {0.75f, "loop"}}},
      {"add_on_an_empty_track_waits_its_delay",
       [](SkeletonAnimation& s) { s.addAnimation(0, "outro", false, 0.5f); },
       {{0.375f, ""}, {0.5f, "outro"}}},
      {"set_replaces_the_queue",
       [](SkeletonAnimation& s) {
         s.setAnimation(0, "intro", false);
         s.addAnimation(0, "outro", false, 0);
         s.setAnimation(0, "loop", true);
       },
       {{2.0f, "loop"}}},
  };
  return cases;
}

TEST_P(SkeletonQueue, EntriesStartAtTheirTimes) {
  const QueueCase& c = queueCases()[GetParam()];
  SCOPED_TRACE(c.name);
  c.build(*skeleton);
  float now = 0;
  for (const auto& [at, name] : c.playingAt) {
    run(at - now);
    now = at;
    EXPECT_EQ(playing(), name) << "at " << at;
  }
}

// The end of the range is exclusive and must equal the number of rows in queueCases(), or added
// rows would not run.
INSTANTIATE_TEST_SUITE_P(Cases, SkeletonQueue, ::testing::Range(0, 7));

TEST_F(SkeletonTest, LoopsCompleteAtEachEndAndEventsFire) {
  auto entry = skeleton->setAnimation(0, "loop", true);
  int entryCompletions = 0;
  entry->onComplete = [&](SkeletonTrackEntry&) { ++entryCompletions; };
  run(1.5f);
  EXPECT_EQ(entryCompletions, 3);
  // The event at time 0 fires at the start and again at each wrap, where it comes before the
  // completion of the pass just ended. That makes four beats for three completions in 1.5 s.
  EXPECT_EQ(events, (std::vector<std::string>{"beat", "beat", "complete loop", "beat", "complete loop",
                                              "beat", "complete loop"}));
  // Once-only animations complete once and hold their end pose.
  events.clear();
  skeleton->setAnimation(0, "intro", false);
  run(3.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"hit", "complete intro"}));
  EXPECT_EQ(skeleton->currentFrame(), "intro_1");
}

TEST_F(SkeletonTest, TimeScaleThousandJumpsToTheEndPose) {
  skeleton->setAnimation(0, "intro", false);
  auto outro = skeleton->addAnimation(0, "outro", false, 0);
  bool ended = false;
  skeleton->current(0)->onEnd = [&](SkeletonTrackEntry&) { ended = true; };
  skeleton->setTimeScale(1000);
  // One tick of 1/60 s at a scale of 1000 is about 16.7 s, more than intro and outro together.
  // Both must still deliver their callbacks in order within this tick.
  world.tick(1.0f / 60.0f);
  EXPECT_TRUE(ended);
  EXPECT_EQ(skeleton->current(0), outro);
  EXPECT_EQ(skeleton->currentFrame(), "outro_1");
  EXPECT_EQ(events, (std::vector<std::string>{"hit", "complete intro", "complete outro"}));
}

TEST_F(SkeletonTest, UnknownNamesAreLoggedAndIgnored) {
  skeleton->setAnimation(0, "intro", false);
  EXPECT_EQ(skeleton->setAnimation(0, "missing", true), nullptr);
  EXPECT_EQ(skeleton->addAnimation(0, "missing", true, 0), nullptr);
  EXPECT_EQ(skeleton->setAnimation(-1, "intro", true), nullptr);
  EXPECT_EQ(playing(), "intro");
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0], "skeleton btn: no animation \"missing\"");
}

TEST_F(SkeletonTest, CallbacksMayReplaceOrDestroy) {
  // A completion that sets the next animation on its own track.
  skeleton->setAnimation(0, "outro", false)->onComplete = [this](SkeletonTrackEntry&) {
    // Replaces the very entry whose callback is running, so that entry has to stay valid until the
    // callback returns.
    skeleton->setAnimation(0, "loop", true);
  };
  run(0.25f);
  EXPECT_EQ(playing(), "loop");
  // An event that destroys the skeleton's object: nothing more runs on it.
  skeleton->onEvent = [this](SkeletonTrackEntry&, const SkeletonEventData&) {
    events.push_back("destroying");
    // The object goes at the end of the frame, yet no later event or completion may arrive. After
    // this run skeleton and object no longer point to anything live, so the test reads only
    // events.
    world.destroy(object);
  };
  run(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"complete outro", "destroying"}));
  run(0.5f);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(SkeletonTest, SwapDataShowHideAndClone) {
  skeleton->setAnimation(0, "loop", true);
  skeleton->setTimeScale(2);
  auto* copy = SkeletonAnimation::clone(*skeleton, nullptr);
  EXPECT_EQ(copy->data(), skeleton->data());
  EXPECT_EQ(copy->timeScale(), 2.0f);
  ASSERT_TRUE(copy->current(0));
  EXPECT_EQ(copy->current(0)->animationName(), "loop");

  skeleton->hide();
  EXPECT_FALSE(skeleton->visible());
  skeleton->show();
  EXPECT_TRUE(skeleton->visible());

  auto other =
      SkeletonData::parse("other", R"({"skeleton": 1, "animations": [{"name": "idle", "duration": 1}]})");
  ASSERT_TRUE(other) << other.error;
  skeleton->setData(other.data);
  // New data clears the tracks, and names are looked up in the new data from here on, so "idle" is
  // found and "loop" is not.
  EXPECT_EQ(skeleton->current(0), nullptr);
  EXPECT_TRUE(skeleton->setAnimation(0, "idle", true));
  EXPECT_FALSE(skeleton->setAnimation(0, "loop", true));
}

TEST(SkeletonData, BadFilesNameTheBadMember) {
  // The name given to parse prefixes each message. An event's time is limited by its animation's
  // duration, hence 0 to 1 in one row, while the duration itself may reach 3600.
  const std::pair<const char*, const char*> cases[] = {
      {"[1]", "bad: expected an object"},
      {R"({"skeleton": 2})", "bad: skeleton: expected the format version 1"},
      {R"({"skeleton": 1, "animations": [{"name": "a"}]})", "bad: animations[0].duration: missing"},
      {R"({"skeleton": 1, "animations": [{"name": "a", "duration": -1}]})",
       "bad: animations[0].duration: expected seconds from 0 to 3600.000000"},
      {R"({"skeleton": 1, "animations": [{"name": "a", "duration": 1, "events": [{"name": "e", "time": 2}]}]})",
       "bad: animations[0].events[0].time: expected seconds from 0 to 1.000000"},
      {R"({"skeleton": 1, "animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})",
       "bad: animations[1].name: \"a\" is named twice"},
      {R"({"skeleton": 1, "animations": [{"name": "a", "duration": 1, "frames": [3]}]})",
       "bad: animations[0].frames[0]: expected a non-empty text"},
      {R"({"skeleton": 1, "extra": true})", "bad: extra: unknown member"},
  };
  for (const auto& [json, error] : cases) {
    auto r = SkeletonData::parse("bad", json);
    EXPECT_FALSE(r) << json;
    EXPECT_EQ(r.error, error);
  }
  EXPECT_FALSE(SkeletonData::parse("bad", "{").error.empty());
}

}  // namespace
}  // namespace bingo::engine::motion
