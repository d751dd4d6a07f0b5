/*
 * Delivers named notifications to components through one shared center that is created on demand.
 * Observers are kept as weak references in a list per name, and a post walks a copy of that list,
 * running the matching handlers on each observer's whole object. References to destroyed observers
 * are removed after a post that met one. The NotificationExtansion functions are the guarded way
 * in: they test IsDistroy before asking for the center, because asking can create it.
 */
#include "foundation/notification_center.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "foundation/qv_debug.h"

namespace bingo::foundation {

namespace {
// The weak reference does not keep the center alive; once the center is destroyed it reads as null
// and DefaultCenter makes another.
engine::WeakRef<NotificationCenter>& sharedCenter() {
  static engine::WeakRef<NotificationCenter> c;
  return c;
}
}  // namespace

NotificationCenter* NotificationCenter::DefaultCenter() {
  NotificationCenter* center = sharedCenter().get();
  // A center already marked for destruction counts as gone, so nobody registers with one that is
  // about to disappear.
  if (center && !center->destroyPending()) return center;
  engine::World* world = engine::World::current();
  if (!world) return nullptr;
  engine::SceneObject* holder = world->createObject("Default Notification Center");
  holder->markPersistent();
  center = holder->addComponent<NotificationCenter>();
  sharedCenter() = engine::WeakRef<NotificationCenter>(center);
  return center;
}

void NotificationCenter::AddObserver(engine::Component* observer, std::string_view name) {
  if (name.empty()) {
    QVDebug::LogConcat("Null name specified for notification in AddObserver.");
    return;
  }
  if (!observer) return;
  auto it = notifications_.find(name);
  if (it == notifications_.end())
    it = notifications_.emplace(std::string(name), std::vector<engine::WeakRef<engine::Component>>{}).first;
  auto& list = it->second;
  // An observer is listed once per name, so adding it again does not double its deliveries.
  bool present = std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.refersTo(observer); });
  if (!present) list.emplace_back(observer);
}

void NotificationCenter::AddObserver(engine::Component* observer, std::string_view name, engine::Component*) {
  AddObserver(observer, name);
}

void NotificationCenter::RemoveObserver(engine::Component* observer, std::string_view name) {
  auto it = notifications_.find(name);
  if (it == notifications_.end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.refersTo(observer); }),
             list.end());
  // Empty lists are erased, so a name is in the map only while it has entries, and a post to it
  // otherwise takes the "not found" path.
  if (list.empty()) notifications_.erase(it);
}

void NotificationCenter::PostNotification(engine::Component* aSender, std::string_view aName) {
  PostNotification(Notification{aSender, std::string(aName), {}});
}

void NotificationCenter::PostNotification(engine::Component* aSender, std::string_view aName,
                                          std::any aData) {
  PostNotification(Notification{aSender, std::string(aName), std::move(aData)});
}

void NotificationCenter::PostNotification(const Notification& aNotification) {
  if (aNotification.name.empty()) {
    QVDebug::LogConcat("Null name sent to PostNotification.");
    return;
  }
  auto it = notifications_.find(aNotification.name);
  if (it == notifications_.end()) {
    QVDebug::LogConcat("Notify list not found in PostNotification.", aNotification.name);
    return;
  }
  // Deliveries may add or remove observers; the snapshot is what this post reaches.
  const std::vector<engine::WeakRef<engine::Component>> snapshot = it->second;
  bool anyGone = false;
  for (const auto& ref : snapshot) {
    // Resolved at its turn, so an observer destroyed by an earlier handler in this same post is
    // skipped. One that was merely removed still gets this post, since it is in the snapshot.
    engine::Component* observer = ref.get();
    if (!observer) {
      anyGone = true;
      continue;
    }
    engine::SceneObject& target = observer->object();
    // The registered component only names the object; its sibling components are asked too. If two
    // components of one object both observe the name, each handler on that object runs twice per
    // post. The count is read again each turn because a handler may add or remove components.
    for (std::size_t i = 0; i < target.componentCount(); ++i) {
      auto* receiver = dynamic_cast<NotificationReceiver*>(target.componentAt(i));
      if (!receiver) continue;
      auto handler = receiver->handlers_.find(aNotification.name);
      if (handler == receiver->handlers_.end()) continue;
      auto call = handler->second;  // the handler may replace itself while it runs
      call(aNotification);
    }
  }
  if (!anyGone) return;
  // Looked up afresh, because a handler may have removed the last observer and erased the entry,
  // which would leave the earlier iterator dangling.
  it = notifications_.find(aNotification.name);
  if (it == notifications_.end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
  if (list.empty()) notifications_.erase(it);
}

std::size_t NotificationCenter::ObserverCount(std::string_view name) const {
  auto it = notifications_.find(name);
  return it == notifications_.end() ? 0 : it->second.size();
}

void NotificationCenter::onDisable() {
  // Only the shared center sets the flag; disabling any other instance leaves notifications
  // working.
  if (sharedCenter().refersTo(this)) IsDistroy = true;
}

void NotificationCenter::onDestroy() {
  // The check protects a successor: if DefaultCenter already replaced this center while its
  // destruction was pending, the new reference must stay.
  if (sharedCenter().refersTo(this)) sharedCenter() = {};
}

void NotificationExtansion::AddObserver(engine::Component* observer, std::string_view msg) {
  // Tested before DefaultCenter, which would otherwise create a new center during shutdown.
  if (NotificationCenter::IsDistroy) return;
  if (auto* c = NotificationCenter::DefaultCenter()) c->AddObserver(observer, msg);
}

void NotificationExtansion::AddObserver(engine::Component* observer, const std::vector<std::string>& msgs) {
  for (const auto& m : msgs) {
    // Empty names are passed over here, without the log line AddObserver writes for them.
    if (!m.empty()) AddObserver(observer, m);
  }
}

void NotificationExtansion::RemoveObserver(engine::Component* observer, std::string_view msg) {
  if (NotificationCenter::IsDistroy) return;
  if (auto* c = NotificationCenter::DefaultCenter()) c->RemoveObserver(observer, msg);
}

void NotificationExtansion::PostNotification(engine::Component* sender, std::string_view msg, std::any data) {
  if (NotificationCenter::IsDistroy) return;
  if (auto* c = NotificationCenter::DefaultCenter()) c->PostNotification(sender, msg, std::move(data));
}

}  // namespace bingo::foundation
