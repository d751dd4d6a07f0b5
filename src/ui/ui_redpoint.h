#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ui/image.h"
#include "engine/weak_ref.h"
#include "foundation/notification_center.h"

namespace bingo::ui {

// A red point that shows while the scripts count something pending under its key path
// ("Menu_Faq_Btn"): it asks them again when enabled and whenever the notification
// "RedpointChangeNumber" names its key path.
class UIRedpoint : public engine::Component, public foundation::NotificationReceiver {
 public:
  static constexpr const char* kChangeNotification = "RedpointChangeNumber";

  engine::WeakRef<engine::ui::Image> image;
  std::string keypath;

  void AddKeyPath(std::string path);
  void Refresh();

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
};

// What the script façade does with red points: give an object one with a key path (activating
// the object), take it away (disabling it and deactivating the object), and tell every red
// point of a key path to ask again.
void AddRedpoint(engine::SceneObject* obj, const std::string& keypath);
void RemoveRedpoint(engine::SceneObject* obj);
void UpdateRedpoint(engine::Component* sender, const std::string& keypath);

}  // namespace bingo::ui
