/*
 * Tests notifications, actions handed over from other threads, log output and singletons, all of
 * which keep state outside a single object. An observer needs two things to receive a post: a
 * handler for the name and a registration with the center. Queued actions and some log lines
 * appear only after a frame, so the tests separate what is visible at once from what follows a
 * tick. The last test runs without the fixture, because it needs a time in which no dispatcher
 * exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "foundation/notification_center.h"
#include "foundation/qv_debug.h"
#include "foundation/singleton.h"
#include "tests/support/frame_fixture.h"

namespace bingo::foundation {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// IsDistroy is static and turns true when the center goes inactive. Clearing it for each test
// matters because otherwise the convenience functions would do nothing after the shutdown test.
class NotificationsTest : public bingo::testing::FrameFixture {
 protected:
  NotificationsTest() { NotificationCenter::IsDistroy = false; }
};

// Records what arrives, with "-" for a post without data. The any_cast accepts only a std::string,
// so tests must post one explicitly: a bare literal would be stored as a pointer and the cast
// would throw.
class Badge : public engine::Component, public NotificationReceiver {
 public:
  std::vector<std::string> got;

 protected:
  void awake() override {
    OnNotification("RedpointChangeNumber", [this](const Notification& n) {
      got.push_back(n.data.has_value() ? std::any_cast<std::string>(n.data) : "-");
    });
  }
};

// Sits beside a Badge without a handler: it must be skipped silently.
class Bystander : public engine::Component, public NotificationReceiver {};

TEST_F(NotificationsTest, PostReachesEachObserverOnceInOrder) {
  auto* a = world.createObject("a")->addComponent<Badge>();
  auto* b = world.createObject("b")->addComponent<Badge>();
  b->object().addComponent<Bystander>();
  NotificationExtansion::AddObserver(a, "RedpointChangeNumber");
  NotificationExtansion::AddObserver(a, "RedpointChangeNumber");  // twice: still once per post
  // The list form registers one observer for several names; the empty name is passed over.
  NotificationExtansion::AddObserver(b, std::vector<std::string>{"", "RedpointChangeNumber"});
  NotificationExtansion::PostNotification(nullptr, "RedpointChangeNumber", std::string("mail:3"));
  EXPECT_THAT(a->got, ElementsAre("mail:3"));
  EXPECT_THAT(b->got, ElementsAre("mail:3"));
  // Three registrations were made, but a counts once, so two observers remain.
  EXPECT_EQ(NotificationCenter::DefaultCenter()->ObserverCount("RedpointChangeNumber"), 2u);
  EXPECT_EQ(world.find("Default Notification Center"), &NotificationCenter::DefaultCenter()->object());

  NotificationExtansion::RemoveObserver(a, "RedpointChangeNumber");
  NotificationExtansion::PostNotification(nullptr, "RedpointChangeNumber", std::string("mail:4"));
  EXPECT_THAT(a->got, ElementsAre("mail:3"));
  EXPECT_THAT(b->got, ElementsAre("mail:3", "mail:4"));
}

TEST_F(NotificationsTest, ADestroyedObserverIsSkippedThenDropped) {
  auto* a = world.createObject("a")->addComponent<Badge>();
  auto* b = world.createObject("b")->addComponent<Badge>();
  NotificationExtansion::AddObserver(a, "RedpointChangeNumber");
  NotificationExtansion::AddObserver(b, "RedpointChangeNumber");
  world.destroy(&a->object());
  world.tick(0.01f);
  // Empty braces make a post without data, which b records as "-". The destroyed a must not be
  // called, and afterwards only b is counted.
  NotificationExtansion::PostNotification(nullptr, "RedpointChangeNumber", {});
  EXPECT_THAT(b->got, ElementsAre("-"));
  EXPECT_EQ(NotificationCenter::DefaultCenter()->ObserverCount("RedpointChangeNumber"), 1u);
}

TEST_F(NotificationsTest, UnknownAndEmptyNamesLogInDebugBuilds) {
  auto* center = NotificationCenter::DefaultCenter();
  center->PostNotification(nullptr, "NobodyListens");
  center->PostNotification(nullptr, "");
  // The center stands in as an observer only to have a valid pointer; the empty name is what gets
  // refused, so nothing is registered under it.
  center->AddObserver(center, "");
  auto lines = newLines();
  if constexpr (engine::kDebugBuild) {
    EXPECT_THAT(lines, ElementsAre("[info] Notify list not found in PostNotification.NobodyListens",
                                   "[info] Null name sent to PostNotification.",
                                   "[info] Null name specified for notification in AddObserver."));
  } else {
    EXPECT_THAT(lines, IsEmpty());
  }
  EXPECT_EQ(center->ObserverCount(""), 0u);
}

TEST_F(NotificationsTest, AfterShutdownTheConvenienceFunctionsDoNothing) {
  auto* a = world.createObject("a")->addComponent<Badge>();
  NotificationCenter::DefaultCenter()->object().setActive(false);  // as at shutdown
  EXPECT_TRUE(NotificationCenter::IsDistroy);
  // Taken after the center went inactive, so a replacement center made by the calls below would
  // raise the count.
  std::size_t roots = world.rootCount();
  NotificationExtansion::AddObserver(a, "RedpointChangeNumber");
  NotificationExtansion::PostNotification(nullptr, "RedpointChangeNumber", std::string("x"));
  EXPECT_THAT(a->got, IsEmpty());
  EXPECT_EQ(world.rootCount(), roots);  // no new center was made
}

TEST_F(NotificationsTest, TenActionsFromABackgroundThreadRunNextFrameInOrder) {
  std::vector<int> order;
  std::thread::id ranOn;
  std::thread worker([&] {
    for (int i = 0; i < 10; ++i) {
      // The loop counter is captured by value because the action runs long after the loop has
      // ended. The list and the thread id are captured by reference and must outlive the tick.
      BasicEventsDispatcher::executeAction([&, i] {
        order.push_back(i);
        ranOn = std::this_thread::get_id();
      });
    }
  });
  // Joining first means that nothing writes while the test reads. The list is still empty then,
  // which shows that the call only queues; the tick runs the actions on the test's own thread.
  worker.join();
  EXPECT_TRUE(order.empty());
  world.tick(0.01f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(NotificationsTest, LogLinesByBuild) {
  QVDebug::LogConcat(">>>>>【App】now ", 1);
  QVDebug::LogAlwaysConcat(">>>>>【App】queued ", 2);
  QVDebug::LogErrorConcat(">>>>>【App】failed ", 3.5);
  // Reading the new lines before a frame separates immediate output from queued output. It also
  // consumes the debug line, so the later list holds only the two queued ones, which appear in
  // both kinds of build.
  auto atOnce = newLines();
  if constexpr (engine::kDebugBuild) {
    EXPECT_THAT(atOnce, ElementsAre("[info] >>>>>【App】now 1"));
  } else {
    EXPECT_THAT(atOnce, IsEmpty());
  }
  EXPECT_THAT(frameLog(), ElementsAre("[info] >>>>>【App】queued 2", "[error] >>>>>【App】failed 3.5"));
}

// Passing true to the base makes the object persistent, so it survives a scene change. Setup is
// counted to show that it ran once for the registered instance.
class Overlay : public Singleton<Overlay> {
 public:
  Overlay() : Singleton(true) {}
  int setups = 0;

 protected:
  void Setup() override { ++setups; }
};

class Scratch : public Singleton<Scratch> {};

TEST_F(NotificationsTest, SingletonsKeepTheFirstAndDropLaterOnes) {
  engine::SceneObject* first = world.createObject("overlay");
  Overlay* o = first->addComponent<Overlay>();
  EXPECT_EQ(Overlay::Instance(), o);
  EXPECT_EQ(o->setups, 1);
  EXPECT_TRUE(first->persistent());

  engine::SceneObject* second = world.createObject("overlay copy");
  // The first instance stays registered; the later one removes its whole object, not only the
  // component, by the next tick.
  second->addComponent<Overlay>();
  world.tick(0.01f);
  EXPECT_EQ(world.find("overlay copy"), nullptr);  // destroyed its own object
  EXPECT_EQ(Overlay::Instance(), o);
  EXPECT_THAT(newLines(), ElementsAre("[info] >>>>>【Singleton】Overlay registered"));

  world.unloadScene();  // the persistent one stays
  world.tick(0.01f);
  EXPECT_EQ(Overlay::Instance(), o);

  Scratch* s = world.createObject("scratch")->addComponent<Scratch>();
  EXPECT_EQ(Scratch::Instance(), s);
  // Destroying the registered instance clears the pointer, so Instance gives null instead of a
  // stale address.
  world.destroy(&s->object());
  world.tick(0.01f);
  EXPECT_EQ(Scratch::Instance(), nullptr);

  // A component that was made inactive (so never registered) is found by InstanceAwake.
  engine::SceneObject* later = world.createObject("later");
  // The object must be inactive before the component is added, otherwise the component would
  // register itself straight away.
  later->setActive(false);
  Scratch* pending = later->addComponent<Scratch>();
  EXPECT_EQ(Scratch::Instance(), nullptr);
  EXPECT_EQ(Scratch::InstanceAwake(world), pending);
  world.destroy(later);
  world.tick(0.01f);
  EXPECT_EQ(Scratch::Instance(), nullptr);
  // Being persistent protects only against a scene change; an explicit destroy still removes the
  // object and clears the instance.
  world.destroy(first);
  world.tick(0.01f);
  EXPECT_EQ(Overlay::Instance(), nullptr);
}

}  // namespace
}  // namespace bingo::foundation

namespace bingo::foundation {
namespace {

// Actions queued before any dispatcher exists are kept up to kMaxWaiting. Five more are offered
// here, and they are dropped with a single log line. Because the actions are identical, the test
// checks how many ran, not which ones.
TEST(DispatcherWithoutWorld, ActionsWaitForADispatcherUpToALimit) {
  LogOutput::startCapture();
  int ran = 0;
  for (std::size_t i = 0; i < BasicEventsDispatcher::kMaxWaiting + 5; ++i) {
    BasicEventsDispatcher::executeAction([&] { ++ran; });
  }
  EXPECT_EQ(LogOutput::captured().size(), 1u);  // one line for all the dropped ones
  {
    engine::World world;
    world.createObject("GameMain")->addComponent<BasicEventsDispatcher>();
    // A tick of zero length is enough, since the queue depends on a frame and not on elapsed time.
    world.tick(0.0f);
  }
  EXPECT_EQ(ran, static_cast<int>(BasicEventsDispatcher::kMaxWaiting));
  // This test starts the capture itself, so it must also end it.
  LogOutput::toStandardError();
}

}  // namespace
}  // namespace bingo::foundation
