#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace bingo::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "tag:step" for each lifecycle step; onUpdate lets a test act inside an update.
class Recorder : public Component {
 public:
  // Keeps a reference to the caller's vector, so several recorders can share one log and their
  // lines interleave in call order.
  Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  // Runs after the update line is written, so whatever the hook causes is logged behind it.
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onDestroyed;

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    note("update");
    if (onUpdate) onUpdate(*this);
  }
  void fixedUpdate() override { note("fixed"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override {
    note("destroy");
    if (onDestroyed) onDestroyed(*this);
  }
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
  void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur"); }
  void onApplicationQuit() override { note("quit"); }
  void onLowMemory() override { note("lowmem"); }

 private:
  void note(const char* step) { log_.push_back(tag_ + ":" + step); }
  std::vector<std::string>& log_;
  std::string tag_;
};

// Awake and enable run inside addComponent, before any tick; start waits for the first tick and
// runs once, ahead of the first update.
TEST(Lifecycle, StepsRunInOrderAcrossFrames) {
  std::vector<std::string> log;
  {
    // The inner scope destroys the World while the log can still be read, so the last check sees
    // the shutdown steps.
    World world;
    SceneObject* obj = world.createObject("obj");
    obj->addComponent<Recorder>(log, "a");
    EXPECT_THAT(log, ElementsAre("a:awake", "a:enable"));
    log.clear();

    world.tick(0.01f);  // less than a fixed step: no fixed update yet
    EXPECT_THAT(log, ElementsAre("a:start", "a:update"));
    log.clear();

    world.tick(0.03f);  // 0.04 s in all: two fixed steps, before the update
    EXPECT_THAT(log, ElementsAre("a:fixed", "a:fixed", "a:update"));
    log.clear();
  }
  EXPECT_THAT(log, ElementsAre("a:disable", "a:destroy"));
}

// Creation takes effect within the update, destruction at the end of the frame. The victim's
// recorder is added before the spawner's although its object is made later, so the order v, s in
// the log shows that updates follow the components and not the objects.
TEST(Lifecycle, ObjectsMadeAndDestroyedDuringAnUpdate) {
  std::vector<std::string> log;
  World world;
  SceneObject* spawner = world.createObject("spawner");
  SceneObject* victim = world.createObject("victim");
  victim->addComponent<Recorder>(log, "v");
  auto* s = spawner->addComponent<Recorder>(log, "s");
  world.tick(0.001f);
  log.clear();

  bool once = true;
  s->onUpdate = [&](Recorder& self) {
    // exchange returns the old flag and clears it, so the body runs in the first update only;
    // otherwise each frame would add another child.
    if (!std::exchange(once, false)) return;
    world.createObject("child", &self.object())->addComponent<Recorder>(log, "c");
    world.destroy(victim);
    // Still there until the end of the frame, but no longer found.
    EXPECT_EQ(world.find("victim"), nullptr);
    EXPECT_NE(world.find("spawner/child"), nullptr);
  };
  world.tick(0.001f);
  // The victim updated before the spawner this frame; the new child waits for the next frame to
  // start; the victim is torn down at the end of the frame.
  EXPECT_THAT(log, ElementsAre("v:update", "s:update", "c:awake", "c:enable", "v:disable", "v:destroy"));
  EXPECT_EQ(world.rootCount(), 1u);
  log.clear();

  world.tick(0.001f);
  // Starts come before the updates of the frame: c starts ahead of s's update though it updates
  // after s.
  EXPECT_THAT(log, ElementsAre("c:start", "s:update", "c:update"));
}

// The requests overlap, since destroying the parent covers the child and the component again. Each
// component must still be disabled and destroyed exactly once.
TEST(Lifecycle, DestroyingAComponentAndAParentInTheSameFrame) {
  std::vector<std::string> log;
  World world;
  SceneObject* parent = world.createObject("p");
  SceneObject* child = world.createObject("c", parent);
  auto* pc = parent->addComponent<Recorder>(log, "p");
  child->addComponent<Recorder>(log, "c");
  world.tick(0.001f);
  log.clear();

  world.destroy(child);
  world.destroy(pc);
  world.destroy(parent);
  world.destroy(parent);  // twice is harmless
  world.tick(0.001f);
  EXPECT_THAT(log, ElementsAre("c:disable", "c:destroy", "p:disable", "p:destroy"));
  EXPECT_EQ(world.rootCount(), 0u);
}

// Destruction at awkward moments. Each case arranges its scene around a started host component
// "h", then runs two frames; nothing may touch freed memory (the sanitize preset checks that).
struct AwkwardDestruction {
  const char* name;
  // Sets up the scene and may tick the world itself. Its locals are gone when the measured frame
  // runs, so the hooks it leaves capture pointers by value and refer only to the loop's world and
  // log.
  std::function<void(World&, Recorder& host, std::vector<std::string>& log)> arrange;
  // The log expected from the frame after arrange; lines written during arrange are dropped first.
  std::vector<std::string> frame;
  std::vector<std::string> nextFrame;
};

// Installs a hook that acts on its first call and ignores later ones. The flag lives inside the
// stored function and is set before the body runs, so a nested call would do nothing either.
void once(std::function<void(Recorder&)>& hook, std::function<void(Recorder&)> body) {
  hook = [body = std::move(body), done = false](Recorder& r) mutable {
    if (!std::exchange(done, true)) body(r);
  };
}

TEST(Lifecycle, DestructionAtAwkwardMoments) {
  const std::vector<AwkwardDestruction> cases = {
      {"an object made and destroyed in one update",
       [](World& world, Recorder& host, std::vector<std::string>& log) {
         once(host.onUpdate, [&world, &log](Recorder&) {
           SceneObject* o = world.createObject("n");
           o->addComponent<Recorder>(log, "n");
           // The object goes before its start was due, so awake and enable are followed directly
           // by disable and destroy, with no start or update.
           world.destroy(o);
         });
       },
       {"h:update", "n:awake", "n:enable", "n:disable", "n:destroy"},
       {"h:update"}},
      {"a component added and destroyed in one update",
       [](World& world, Recorder& host, std::vector<std::string>& log) {
         once(host.onUpdate, [&world, &log](Recorder& self) {
           world.destroy(self.object().addComponent<Recorder>(log, "n"));
         });
       },
       {"h:update", "n:awake", "n:enable", "n:disable", "n:destroy"},
       {"h:update"}},
      {"an object made by one timer and destroyed by the next",
       [](World& world, Recorder&, std::vector<std::string>& log) {
         // A shared cell, because arrange returns before either timer fires: the first timer
         // stores the new object in it and the second reads it. This needs timers of equal delay
         // to fire in the order they were added.
         auto made = std::make_shared<SceneObject*>(nullptr);
         world.timers().add(0.0f, [&world, &log, made] {
           *made = world.createObject("n");
           (*made)->addComponent<Recorder>(log, "n");
         });
         world.timers().add(0.0f, [&world, made] { world.destroy(*made); });
       },
       {"h:update", "n:awake", "n:enable", "n:disable", "n:destroy"},
       {"h:update"}},
      {"a parent destroyed from its child's update",
       [](World& world, Recorder&, std::vector<std::string>& log) {
         SceneObject* parent = world.createObject("p");
         parent->addComponent<Recorder>(log, "p");
         auto* kid = world.createObject("c", parent)->addComponent<Recorder>(log, "c");
         // An extra frame starts p and c, so that the measured frame holds only their updates.
         world.tick(0.001f);
         // Tearing the parent down at once would free the component whose hook is still running.
         // It happens at the end of the frame instead, child first.
         once(kid->onUpdate, [&world, parent](Recorder&) { world.destroy(parent); });
       },
       {"h:update", "p:update", "c:update", "c:disable", "c:destroy", "p:disable", "p:destroy"},
       {"h:update"}},
      {"a child made under a dying object by its own destruction step",
       [](World& world, Recorder& host, std::vector<std::string>& log) {
         SceneObject* dying = world.createObject("d");
         auto* d = dying->addComponent<Recorder>(log, "d");
         world.tick(0.001f);
         // Adds a child while its parent is being torn down. The expected log holds no line for
         // "late", so the new component never wakes, and no extra root may be left behind.
         d->onDestroyed = [&world, &log](Recorder& self) {
           world.createObject("late", &self.object())->addComponent<Recorder>(log, "late");
         };
         once(host.onUpdate, [&world, dying](Recorder&) { world.destroy(dying); });
       },
       {"h:update", "d:disable", "d:destroy"},
       {"h:update"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    World world;
    auto* host = world.createObject("host")->addComponent<Recorder>(log, "h");
    world.tick(0.001f);
    c.arrange(world, *host, log);
    log.clear();
    world.tick(0.001f);
    EXPECT_EQ(log, c.frame);
    log.clear();
    world.tick(0.001f);
    EXPECT_EQ(log, c.nextFrame);
    EXPECT_EQ(world.rootCount(), 1u);
  }
}

// An object has its own flag, but counts as active only while its ancestors are active too. The
// log shows changes, not calls: switching mid off under an inactive top adds no second disable,
// and the later enable comes without a second start.
TEST(Lifecycle, ActiveFlagsFollowTheHierarchy) {
  std::vector<std::string> log;
  World world;
  SceneObject* top = world.createObject("top");
  SceneObject* mid = world.createObject("mid", top);
  SceneObject* leaf = world.createObject("leaf", mid);
  leaf->addComponent<Recorder>(log, "l");
  world.tick(0.001f);
  log.clear();

  top->setActive(false);
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  mid->setActive(false);
  top->setActive(true);  // mid is still off, so the leaf stays off
  EXPECT_FALSE(leaf->activeInHierarchy());
  world.tick(0.001f);
  EXPECT_THAT(log, ElementsAre("l:disable"));
  log.clear();

  mid->setActive(true);
  world.tick(0.001f);
  EXPECT_THAT(log, ElementsAre("l:enable", "l:update"));
}

// Awake is put off while an ancestor is inactive, and enable waits for the component's own flag as
// well. Disabling the component first separates the two steps.
TEST(Lifecycle, ComponentUnderAnInactiveParentWakesWhenActivated) {
  std::vector<std::string> log;
  World world;
  SceneObject* top = world.createObject("top");
  top->setActive(false);
  SceneObject* leaf = world.createObject("leaf", top);
  auto* r = leaf->addComponent<Recorder>(log, "l");
  EXPECT_THAT(log, IsEmpty());
  r->setEnabled(false);
  top->setActive(true);
  EXPECT_THAT(log, ElementsAre("l:awake"));  // awake needs only an active object
  r->setEnabled(true);
  world.tick(0.001f);
  EXPECT_THAT(log, ElementsAre("l:awake", "l:enable", "l:start", "l:update"));
}

// World::find takes a path that begins with a root's name, while SceneObject::find starts among
// the object's children.
TEST(Lifecycle, FindByPathAndReparent) {
  World world;
  SceneObject* main = world.createObject("GameMain");
  SceneObject* panel = world.createObject("top_panel", main);
  SceneObject* button = world.createObject("btn_how_to_play", panel);
  EXPECT_EQ(world.find("GameMain/top_panel/btn_how_to_play"), button);
  EXPECT_EQ(main->find("top_panel/btn_how_to_play"), button);
  EXPECT_EQ(main->find("top_panel/missing"), nullptr);
  EXPECT_EQ(main->find(""), nullptr);
  EXPECT_EQ(world.find("nothing"), nullptr);

  EXPECT_FALSE(main->setParent(button));  // would make a cycle
  EXPECT_TRUE(button->setParent(nullptr));
  EXPECT_EQ(world.find("btn_how_to_play"), button);
  EXPECT_EQ(panel->childCount(), 0u);
}

// unloadScene does not tear down at once: the lobby gets no update in the next frame and goes at
// its end, after k's update.
TEST(Lifecycle, PersistentObjectsSurviveASceneUnload) {
  std::vector<std::string> log;
  World world;
  SceneObject* keep = world.createObject("GameMain");
  world.createObject("managers", keep)->addComponent<Recorder>(log, "k");
  keep->find("managers")->markPersistent();  // marks the whole tree
  world.createObject("lobby")->addComponent<Recorder>(log, "l");
  world.tick(0.001f);
  log.clear();

  world.unloadScene();
  world.tick(0.001f);
  EXPECT_THAT(log, ElementsAre("k:update", "l:disable", "l:destroy"));
  EXPECT_EQ(world.rootCount(), 1u);
  EXPECT_NE(world.find("GameMain/managers"), nullptr);
}

// No tick is made, so the events reach an enabled component even before its start.
TEST(Lifecycle, ApplicationEventsReachActiveComponents) {
  std::vector<std::string> log;
  World world;
  world.createObject("on")->addComponent<Recorder>(log, "on");
  world.createObject("off")->addComponent<Recorder>(log, "off")->setEnabled(false);
  log.clear();
  world.sendApplicationPause(true);
  world.sendApplicationPause(false);
  world.sendApplicationFocus(false);
  world.sendLowMemory();
  world.sendApplicationQuit();
  EXPECT_THAT(log, ElementsAre("on:pause", "on:resume", "on:blur", "on:lowmem", "on:quit"));
  EXPECT_TRUE(world.quitRequested());
}

TEST(Lifecycle, CurrentWorldIsTheNewestAliveInEveryDestructionOrder) {
  ASSERT_EQ(World::current(), nullptr);
  {
    auto older = std::make_unique<World>();
    auto newer = std::make_unique<World>();
    EXPECT_EQ(World::current(), newer.get());
    newer.reset();
    EXPECT_EQ(World::current(), older.get());
  }
  EXPECT_EQ(World::current(), nullptr);
  {
    auto older = std::make_unique<World>();
    auto newer = std::make_unique<World>();
    older.reset();
    EXPECT_EQ(World::current(), newer.get());
    auto newest = std::make_unique<World>();
    EXPECT_EQ(World::current(), newest.get());
    newest.reset();
    EXPECT_EQ(World::current(), newer.get());
  }
  EXPECT_EQ(World::current(), nullptr);
}

// The first three ticks add 0.25 + 0.25 + 0.5 = 1 s of unscaled time, so the 0.5 s frame counts
// there in full, while scaled time stops at the first 0.25.
TEST(FrameTimeTest, TimeScaleZeroFreezesScaledTimeOnly) {
  World world;
  world.tick(0.25f);
  world.time().setTimeScale(0.0f);
  world.tick(0.25f);
  world.tick(0.5f);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.0f);
  EXPECT_DOUBLE_EQ(world.time().time(), 0.25);
  EXPECT_DOUBLE_EQ(world.time().unscaledTime(), 1.0);
  EXPECT_EQ(world.time().frameCount(), 3u);
  world.time().setTimeScale(2.0f);
  world.tick(0.1f);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.2f);
}

// With fixed steps of 0.02 s, a third of a second holds 16 of them and leaves about 0.013 s, less
// than another step.
TEST(FrameTimeTest, FixedStepsFollowScaledTimeAndLongFramesAreCapped) {
  std::vector<std::string> log;
  World world;
  world.createObject("o")->addComponent<Recorder>(log, "o");
  world.tick(0.0f);
  log.clear();
  world.tick(10.0f);  // a stall: capped at a third of a second, i.e. 16 fixed steps
  EXPECT_EQ(std::count(log.begin(), log.end(), "o:fixed"), 16);
  log.clear();
  world.time().setTimeScale(0.0f);
  world.tick(1.0f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "o:fixed"), 0);
}

TEST(FrameTimeTest, AFrameTimeThatIsNotAFiniteNonNegativeNumberCountsAsZero) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (float bad : {kNaN, kInf, -kInf, -1.0f}) {
    SCOPED_TRACE(bad);
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    World world;
    int fired = 0;
    world.tick(0.1f);
    // Due 1 s after the first frame. The bad frames add nothing, nine frames of 0.1 s bring 0.9,
    // and the 0.2 s frame brings 1.1, well clear of rounding error around 1.
    world.timers().add(1.0f, [&] { ++fired; });
    world.tick(bad);
    world.tick(bad);  // one line for a run of bad frames
    // The sink refers to lines, which dies with this pass of the loop, so it has to be removed
    // before that.
    resetLogSink();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(world.time().frameCount(), 3u);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(world.time().time(), 0.1f);
    EXPECT_DOUBLE_EQ(world.time().unscaledTime(), 0.1f);
    EXPECT_EQ(lines.size(), 1u);

    // Time goes on normally afterwards, and long frames are still capped.
    for (int i = 0; i < 9; ++i) world.tick(0.1f);
    EXPECT_EQ(fired, 0);
    world.tick(0.2f);
    EXPECT_EQ(fired, 1);
    world.tick(10.0f);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 1.0f / 3.0f);
    EXPECT_TRUE(std::isfinite(world.time().time()));
  }
}

// The action is posted before the input yet runs after it, so the order comes from the phases of
// the frame and not from the order of the calls.
TEST(FrameTimeTest, InputThenQueuedActionsThenUpdates) {
  std::vector<std::string> log;
  World world;
  auto* r = world.createObject("o")->addComponent<Recorder>(log, "o");
  world.setInputHandler([&](const InputEvent& e) { log.push_back("input:" + std::to_string(e.pointerId)); });
  world.tick(0.0f);
  log.clear();
  // A timer added during an update does not fire in that frame even with no delay; it waits for
  // the next one and runs after the update there.
  r->onUpdate = [&](Recorder&) { world.timers().add(0.0f, [&] { log.push_back("timer"); }); };
  world.mainThread().post([&] { log.push_back("queued"); });
  InputEvent tap;
  tap.pointerId = 7;
  world.postInput(tap);
  world.tick(0.001f);
  r->onUpdate = nullptr;
  world.tick(0.001f);
  EXPECT_THAT(log, ElementsAre("input:7", "queued", "o:update", "o:update", "timer"));
}

}  // namespace
}  // namespace bingo::engine
