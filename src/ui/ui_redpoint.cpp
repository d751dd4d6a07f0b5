/*
 * Shows or hides an image by the scripts' count for a key path. UpdateRedpoint posts a key path to
 * the observers; a point whose own path matches asks the scripts again through Refresh. Points
 * observe only between onEnable and onDisable.
 */
#include "ui/ui_redpoint.h"

#include <any>

#include "engine/scene_object.h"
#include "ui/ui_kit_scripts.h"

namespace bingo::ui {

void UIRedpoint::awake() {
  image = engine::WeakRef<engine::ui::Image>(object().getComponent<engine::ui::Image>());
  OnNotification(kChangeNotification, [this](const foundation::Notification& n) {
    const auto* path = std::any_cast<std::string>(&n.data);
    if (path && *path == keypath) Refresh();
  });
}

void UIRedpoint::onEnable() {
  foundation::NotificationExtansion::AddObserver(this, kChangeNotification);
  // Changes posted while the point was disabled did not reach it, so the count is asked anew.
  Refresh();
}

void UIRedpoint::onDisable() {
  foundation::NotificationExtansion::RemoveObserver(this, kChangeNotification);
}

void UIRedpoint::AddKeyPath(std::string path) {
  keypath = std::move(path);
  Refresh();
}

void UIRedpoint::Refresh() {
  engine::ui::Image* picture = image.get();
  // Without a key path or an image, the picture keeps the state it had.
  if (keypath.empty() || !picture) return;
  // An answer that is no whole number counts as none.
  picture->setEnabled(UiKitScripts().GetRedPointNumber(keypath) > 0);
}

void AddRedpoint(engine::SceneObject* obj, const std::string& keypath) {
  if (!obj) return;
  obj->setActive(true);
  auto* point = obj->getComponent<UIRedpoint>();
  if (!point) point = obj->addComponent<UIRedpoint>();
  point->setEnabled(true);
  point->AddKeyPath(keypath);
}

void RemoveRedpoint(engine::SceneObject* obj) {
  if (!obj) return;
  if (auto* point = obj->getComponent<UIRedpoint>()) point->setEnabled(false);
  obj->setActive(false);
}

void UpdateRedpoint(engine::Component* sender, const std::string& keypath) {
  // The handler's any_cast accepts exactly a std::string; data of another type, even a string
  // literal, would be ignored.
  foundation::NotificationExtansion::PostNotification(sender, UIRedpoint::kChangeNotification, keypath);
}

}  // namespace bingo::ui
