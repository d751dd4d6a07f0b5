#pragma once

#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"
#include "engine/weak_ref.h"

namespace bingo::engine::ui {

struct DropdownOption {
  std::string text;
  std::string sprite;
};

// A choice among options. A click opens the list: the template object cloned as the child
// "Dropdown List" of the dropdown, whose "Viewport/Content" holds the template's item (its first
// child, kept inactive) followed by one clone of it per option, each with a toggle that is on for
// the current value. Choosing an item sets the value and closes the list; a new value raises
// onValueChanged and the caption shows the option's text.
class Dropdown : public Selectable {
 public:
  static constexpr const char* kListName = "Dropdown List";
  static constexpr const char* kContentPath = "Viewport/Content";

  const std::vector<DropdownOption>& options() const { return options_; }
  void setOptions(std::vector<DropdownOption> options);
  void addOptions(const std::vector<std::string>& texts);
  void clearOptions();
  int value() const { return value_; }
  // Clamped to the options; raises onValueChanged when it changes.
  void setValue(int value);
  void setValueWithoutNotify(int value);
  UiEvent<int>& onValueChanged() { return onValueChanged_; }

  RectTransform* templateRect() const { return template_.get(); }
  void setTemplate(RectTransform* t) { template_ = WeakRef<RectTransform>(t); }
  Text* captionText() const { return caption_.get(); }
  void setCaptionText(Text* t);
  // The text inside the template's item that shows each option.
  Text* itemText() const { return itemText_.get(); }
  void setItemText(Text* t) { itemText_ = WeakRef<Text>(t); }

  void show();
  void hide();
  bool isExpanded() const;
  // The open list, if any.
  SceneObject* list() const;

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 protected:
  void onDisable() override;

 private:
  void refreshCaption();
  void select(int index);

  std::vector<DropdownOption> options_;
  int value_ = 0;
  WeakRef<RectTransform> template_;
  WeakRef<Text> caption_;
  WeakRef<Text> itemText_;
  UiEvent<int> onValueChanged_;
};

}  // namespace bingo::engine::ui
