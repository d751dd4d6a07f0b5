#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.h"

namespace bingo::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "tag:step" for each lifecycle step; onUpdate lets a test act inside an update.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  std::function<void(Recorder&)> onUpdate;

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
  void onDestroy() override { note("destroy"); }
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
  void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur"); }
  void onApplicationQuit() override { note("quit"); }
  void onLowMemory() override { note("lowmem"); }

 private:
  void note(const char* step) { log_.push_back(tag_ + ":" + step); }
  std::vector<std::string>& log_;
  std::string tag_;
};

TEST(Lifecycle, StepsRunInOrderAcrossFrames) {
  std::vector<std::string> log;
  {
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
  EXPECT_THAT(log, ElementsAre("c:start", "s:update", "c:update"));
}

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

TEST(FrameTimeTest, InputThenQueuedActionsThenUpdates) {
  std::vector<std::string> log;
  World world;
  auto* r = world.createObject("o")->addComponent<Recorder>(log, "o");
  world.setInputHandler([&](const InputEvent& e) { log.push_back("input:" + std::to_string(e.pointerId)); });
  world.tick(0.0f);
  log.clear();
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
