/*
 * Keeps a selected index within a list of options and builds the popup list on demand. Opening
 * clones the template under the dropdown and one row per option; a row's toggle calls back into
 * the dropdown, which sets the value and then destroys the list. There is no separate open flag:
 * whether the list is open is read from the dropdown's children. Each change to the options or the
 * value also rewrites the caption.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_node.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/world.h"

namespace bingo::engine::ui {

namespace {
// The path of `target` below `root` ("" for root itself); none when it is not below it.
std::optional<std::string> pathBelow(const SceneObject& root, const SceneObject& target) {
  // Builds the path from the target upwards, putting each parent in front: "Label" becomes
  // "Row/Label". Running out of parents before meeting root means the target lies elsewhere.
  std::string path;
  for (const SceneObject* o = &target; o != &root; o = o->parent()) {
    if (!o) return std::nullopt;
    path = path.empty() ? o->name() : o->name() + "/" + path;
  }
  return path;
}
}  // namespace

void Dropdown::setOptions(std::vector<DropdownOption> options) {
  options_ = std::move(options);
  // Keeps the old index if it still fits: value 4 with 3 new options becomes 2. With no options
  // the inner max turns -1 into 0, so the bounds stay valid. No event is raised here.
  value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
  refreshCaption();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, {}});
  refreshCaption();
}

void Dropdown::clearOptions() {
  options_.clear();
  value_ = 0;
  refreshCaption();
}

void Dropdown::setValue(int value) {
  int before = value_;
  setValueWithoutNotify(value);
  if (value_ != before) onValueChanged_.invoke(value_);
}

void Dropdown::setValueWithoutNotify(int value) {
  value_ = std::clamp(value, 0, std::max(0, static_cast<int>(options_.size()) - 1));
  refreshCaption();
}

void Dropdown::setCaptionText(Text* t) {
  caption_ = WeakRef<Text>(t);
  refreshCaption();
}

void Dropdown::refreshCaption() {
  Text* caption = caption_.get();
  if (!caption) return;
  // With no options the value is 0, which is not below the size, so the caption goes blank instead
  // of indexing an empty vector.
  caption->setText(value_ < static_cast<int>(options_.size())
                       ? options_[static_cast<std::size_t>(value_)].text
                       : std::string());
}

SceneObject* Dropdown::list() const {
  SceneObject* l = object().child(kListName);
  // A list already marked for destruction can still be among the children, so it counts as closed.
  return l && !l->destroyPending() ? l : nullptr;
}

bool Dropdown::isExpanded() const {
  return list() != nullptr;
}

void Dropdown::show() {
  if (!activeAndEnabled() || !isInteractable() || isExpanded()) return;
  RectTransform* tmpl = template_.get();
  if (!tmpl) return;
  SceneObject* listObject = cloneObject(tmpl->object(), &object());
  if (!listObject) return;
  listObject->setName(kListName);
  listObject->setActive(true);
  SceneObject* content = listObject->find(kContentPath);
  SceneObject* item = content && content->childCount() > 0 ? content->child(0) : nullptr;
  if (!item) return;
  // The first child serves as the pattern for the rows, so it stays hidden and each clone is
  // switched on by itself.
  item->setActive(false);
  std::optional<std::string> textPath;
  // The item text refers to the template's own label, not to the one in the clone. Its path
  // relative to the template item is what carries over to every row; an empty path means the label
  // sits on the row object itself.
  if (Text* t = itemText_.get()) {
    SceneObject* templateItem = tmpl->object().find(std::string(kContentPath));
    if (templateItem && templateItem->childCount() > 0)
      textPath = pathBelow(*templateItem->child(0), t->object());
  }
  float itemHeight = 0.0f;
  if (auto* r = item->getComponent<RectTransform>()) itemHeight = r->size().y;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    SceneObject* row = cloneObject(*item, content);
    if (!row) break;
    row->setName("Item " + std::to_string(i) + ": " + options_[i].text);
    if (textPath) {
      SceneObject* label = textPath->empty() ? row : row->find(*textPath);
      if (Text* t = label ? label->getComponent<Text>() : nullptr) t->setText(options_[i].text);
    }
    if (auto* r = row->getComponent<RectTransform>()) {
      Vec2 p = r->anchoredPosition();
      // The y axis grows upwards, so later rows subtract: with an item height of 30, row 2 sits 60
      // below the pattern.
      r->setAnchoredPosition(Vec2{p.x, p.y - itemHeight * static_cast<float>(i)});
    }
    row->setActive(true);
    if (auto* toggle = row->getComponent<Toggle>()) {
      // Set without notifying, because showing the current value is not a choice by the user.
      toggle->setIsOnWithoutNotify(static_cast<int>(i) == value_);
      int index = static_cast<int>(i);
      WeakRef<Dropdown> self(this);
      // The new toggle state is ignored, so a change in either direction selects this row; picking
      // the current one again still closes the list. The weak reference makes the call do nothing
      // once the dropdown is gone.
      toggle->onValueChanged().add([self, index](bool) {
        if (Dropdown* d = self.get()) d->select(index);
      });
    }
  }
}

void Dropdown::select(int index) {
  setValue(index);
  hide();
}

void Dropdown::hide() {
  if (SceneObject* l = list()) world().destroy(l);
}

bool Dropdown::handlesPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Click || Selectable::handlesPointerEvent(kind);
}

void Dropdown::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  if (kind != PointerEventKind::Click) {
    Selectable::onPointerEvent(kind, data);
    return;
  }
  // A click inside the open list belongs to the list's items, not to the dropdown.
  SceneObject* l = list();
  for (SceneObject* o = data.currentObject; o && l; o = o->parent()) {
    if (o == l) return;
  }
  if (isExpanded()) {
    hide();
  } else {
    show();
  }
}

void Dropdown::onDisable() {
  Selectable::onDisable();
  // The list lives only as long as the dropdown is enabled, so enabling it again starts closed.
  hide();
}

}  // namespace bingo::engine::ui
