#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"
#include "engine/weak_ref.h"

namespace bingo::engine::ui {

class ToggleGroup;

// An on/off switch. A click flips it; in a group, switching one on switches the others off,
// and the last one on stays on unless the group allows switching all off. onValueChanged runs
// with the new value whenever the value changes.
class Toggle : public Selectable {
 public:
  ~Toggle() override;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  UiEvent<bool>& onValueChanged() { return onValueChanged_; }

  ToggleGroup* group() const;
  void setGroup(ToggleGroup* group);
  // Enabled while on, disabled while off (a check mark).
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 protected:
  void onEnable() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showGraphic();

  bool isOn_ = true;
  WeakRef<Graphic> graphic_;
  WeakRef<ToggleGroup> group_;
  UiEvent<bool> onValueChanged_;
};

class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  bool anyTogglesOn() const;
  void setAllTogglesOff();

 private:
  friend class Toggle;
  void registerToggle(Toggle* t);
  void unregisterToggle(Toggle* t);
  void notifyToggleOn(Toggle* t);

  std::vector<Toggle*> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace bingo::engine::ui
