/*
 * Takes over the item toggles when a click opens the list, so that a tap on an item reaches
 * OnSelectItemEx, which turns the toggle's position into an option index, reports it and closes
 * the list.
 */
#include "ui/ui_dropdown.h"

#include "engine/scene_object.h"

namespace bingo::ui {

using engine::ui::Toggle;

void UIDropdown::onPointerEvent(engine::ui::PointerEventKind kind, engine::ui::PointerEventData& data) {
  // Read before the base class handles the click, so that only the click that opens the list
  // resets the toggles.
  const bool wasOpen = isExpanded();
  engine::ui::Dropdown::onPointerEvent(kind, data);
  if (kind == engine::ui::PointerEventKind::Click && !wasOpen && isExpanded()) ShowController();
}

void UIDropdown::ShowController() {
  if (!isExpanded()) show();
  engine::SceneObject* l = list();
  engine::SceneObject* content = l ? l->find(kContentPath) : nullptr;
  if (!content) return;
  engine::WeakRef<UIDropdown> self(this);
  for (std::size_t i = 0; i < content->childCount(); ++i) {
    auto* toggle = content->child(i)->getComponent<Toggle>();
    if (!toggle) continue;
    // The earlier listeners go first, which leaves OnSelectItemEx as the one handler of a tap.
    toggle->onValueChanged().removeAll();
    toggle->setIsOnWithoutNotify(false);
    engine::WeakRef<Toggle> weak(toggle);
    toggle->onValueChanged().add([self, weak](bool) {
      UIDropdown* me = self.get();
      Toggle* t = weak.get();
      if (me && t) me->OnSelectItemEx(*t);
    });
  }
}

void UIDropdown::OnSelectItemEx(Toggle& toggle) {
  if (!toggle.isOn()) {
    toggle.setIsOn(true);  // raises this again, on
    return;
  }
  // The list's first child is the item template, so option i is child i + 1.
  const int index = static_cast<int>(toggle.object().siblingIndex()) - 1;
  if (index < 0) return;
  // With option 2 selected, tapping child 3 gives index 2 again, and the event is raised directly.
  if (index == value()) {
    onValueChanged().invoke(index);
  } else {
    setValue(index);
  }
  hide();
}

}  // namespace bingo::ui
