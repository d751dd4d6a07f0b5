/*
 * Reports a change of UI structure whenever a graphic, mask or canvas group is enabled, disabled
 * or destroyed, or a graphic's raycast target flips. It also works out what the canvas groups
 * around an object add up to, by walking from the object to the root.
 */
#include "engine/ui/graphic.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::engine::ui {

Graphic::~Graphic() {
  noteUiStructureChanged();
}

void Graphic::setRaycastTarget(bool on) {
  // An unchanged value returns early, so that repeated calls do not report a structure change.
  if (raycastTarget_ == on) return;
  raycastTarget_ = on;
  noteUiStructureChanged();
}

RectTransform* Graphic::rectTransform() const {
  return object().getComponent<RectTransform>();
}

bool Graphic::hitsLocalPoint(Vec2) const {
  return true;
}

void Graphic::onEnable() {
  noteUiStructureChanged();
}

void Graphic::onDisable() {
  noteUiStructureChanged();
}

Mask::~Mask() {
  noteUiStructureChanged();
}

void Mask::onEnable() {
  noteUiStructureChanged();
}

void Mask::onDisable() {
  noteUiStructureChanged();
}

CanvasGroup::~CanvasGroup() {
  noteUiStructureChanged();
}

void CanvasGroup::onEnable() {
  noteUiStructureChanged();
}

void CanvasGroup::onDisable() {
  noteUiStructureChanged();
}

float CanvasGroup::effectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    auto* group = o->getComponent<CanvasGroup>();
    if (!group || !group->activeAndEnabled()) continue;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    alpha *= group->alpha_;
    // The group that ignores its parents has already counted itself; only those above it are
    // skipped.
    if (group->ignoreParentGroups_) break;
  }
  return alpha;
}

bool CanvasGroup::groupsAllowInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    auto* group = o->getComponent<CanvasGroup>();
    if (!group || !group->activeAndEnabled()) continue;
    // Checked before the ignore flag, so a group that is not interactable refuses input even when
    // it ignores its parents.
    if (!group->interactable_) return false;
    if (group->ignoreParentGroups_) break;
  }
  return true;
}

}  // namespace bingo::engine::ui
