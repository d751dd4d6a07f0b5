#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/weak_ref.h"

namespace bingo::foundation {

struct Notification {
  engine::Component* sender = nullptr;
  std::string name;
  std::any data;
};

struct NotiConst {
  static constexpr const char* UPGRADE_CHECK = "UpgradeCheck";
};

// A component that answers notifications by name. Each component of an observer's object that
// has a handler for the posted name gets the notification; the others are skipped.
class NotificationReceiver {
 public:
  virtual ~NotificationReceiver() = default;
  bool HandlesNotification(std::string_view name) const { return handlers_.count(std::string(name)) > 0; }

 protected:
  void OnNotification(std::string name, std::function<void(const Notification&)> handler) {
    handlers_[std::move(name)] = std::move(handler);
  }

 private:
  friend class NotificationCenter;
  std::unordered_map<std::string, std::function<void(const Notification&)>> handlers_;
};

// Named notifications on the main thread: observers register for a name and get every
// notification posted under it, in registration order.
class NotificationCenter final : public engine::Component {
 public:
  // Set when the shared center is disabled (the app is shutting down); stays set.
  static inline bool IsDistroy = false;

  // The shared center; made on first use (or after it was destroyed) on a persistent object
  // "Default Notification Center" of the current world. None without a world.
  static NotificationCenter* DefaultCenter();

  void AddObserver(engine::Component* observer, std::string_view name);
  void AddObserver(engine::Component* observer, std::string_view name, engine::Component* sender);
  void RemoveObserver(engine::Component* observer, std::string_view name);
  void PostNotification(engine::Component* aSender, std::string_view aName);
  void PostNotification(engine::Component* aSender, std::string_view aName, std::any aData);
  void PostNotification(const Notification& aNotification);

  std::size_t ObserverCount(std::string_view name) const;

 protected:
  void onDisable() override;
  void onDestroy() override;

 private:
  std::map<std::string, std::vector<engine::WeakRef<engine::Component>>, std::less<>> notifications_;
};

// The shared center's functions for any component; they do nothing once IsDistroy is set.
struct NotificationExtansion {
  static void AddObserver(engine::Component* observer, std::string_view msg);
  static void AddObserver(engine::Component* observer, const std::vector<std::string>& msgs);
  static void RemoveObserver(engine::Component* observer, std::string_view msg);
  static void PostNotification(engine::Component* sender, std::string_view msg, std::any data);
};

}  // namespace bingo::foundation
