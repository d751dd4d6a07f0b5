/*
 * Switches a toggle's value, shows it through a graphic and keeps a group to one toggle on. Clicks
 * and setters meet in set(), which may refuse the change; otherwise it stores the value, has the
 * group turn the others off, updates the graphic and last runs the listeners. Toggle and group
 * refer to each other, so a toggle leaves its group when it changes group or is destroyed.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"

namespace bingo::engine::ui {

Toggle::~Toggle() {
  if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
}

ToggleGroup* Toggle::group() const {
  return group_.get();
}

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->unregisterToggle(this);
  group_ = WeakRef<ToggleGroup>(group);
  if (group) {
    // Registered first, because the others may go off only if set() finds this one, already on, in
    // the list.
    group->registerToggle(this);
    if (isOn_) group->notifyToggleOn(this);
  }
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = WeakRef<Graphic>(g);
  showGraphic();
}

void Toggle::setIsOn(bool on) {
  set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  set(on, false);
}

void Toggle::set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* g = group_.get();
  // The group keeps one toggle on unless it allows none.
  if (!on && g && !g->allowSwitchOff_ && activeAndEnabled()) {
    bool otherOn = std::any_of(g->toggles_.begin(), g->toggles_.end(),
                               [this](Toggle* t) { return t != this && t->isOn_; });
    if (!otherOn) return;
  }
  isOn_ = on;
  // isOn_ is already true here: with A on and B switched on, A's set(false) finds B on and may go
  // off. A's listeners run before B's, even when B was set without notify.
  if (on && g) g->notifyToggleOn(this);
  showGraphic();
  if (notify) onValueChanged_.invoke(on);
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::onEnable() {
  Selectable::onEnable();
  showGraphic();
}

bool Toggle::handlesPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Click || Selectable::handlesPointerEvent(kind);
}

void Toggle::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  if (kind == PointerEventKind::Click) {
    if (activeAndEnabled() && isInteractable()) setIsOn(!isOn_);
    return;
  }
  Selectable::onPointerEvent(kind, data);
}

ToggleGroup::~ToggleGroup() = default;

bool ToggleGroup::anyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::setAllTogglesOff() {
  bool allow = allowSwitchOff_;
  // Lifted for the loop, else set() would keep the last active toggle on.
  allowSwitchOff_ = true;
  auto copy = toggles_;
  for (Toggle* t : copy) t->setIsOn(false);
  allowSwitchOff_ = allow;
}

void ToggleGroup::registerToggle(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::notifyToggleOn(Toggle* on) {
  auto copy = toggles_;
  for (Toggle* t : copy) {
    if (t != on && t->isOn()) t->set(false, true);
  }
}

}  // namespace bingo::engine::ui
