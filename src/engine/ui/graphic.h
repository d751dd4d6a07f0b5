#pragma once

#include "engine/component.h"
#include "engine/ui/geometry.h"

namespace bingo::engine::ui {

class RectTransform;

// Base of everything drawn on a screen (image, raw image, text): colour, the tint that
// selectables apply on top, and whether it takes pointer input (raycast target).
class Graphic : public Component {
 public:
  ~Graphic() override;

  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }
  // Set by a selectable's tint transition; the renderer multiplies it with the colour.
  const Color& tint() const { return tint_; }
  void setTint(const Color& c) { tint_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on);

  RectTransform* rectTransform() const;
  // Whether a point in the graphic's local space hits it; the rectangle by default.
  virtual bool hitsLocalPoint(Vec2 local) const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Color color_;
  Color tint_;
  bool raycastTarget_ = true;
};

// Hides everything of its children outside its rectangle and keeps input there too.
class Mask : public Component {
 public:
  ~Mask() override;
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void setShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool showMaskGraphic_ = true;
};

// Alpha and input rules for a whole subtree. Alpha and interactable multiply with enclosing
// groups unless ignoreParentGroups is set; a group that does not block raycasts lets input pass
// to what lies behind its subtree.
class CanvasGroup : public Component {
 public:
  ~CanvasGroup() override;
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // The alpha and interactability an object ends up with from the groups around it.
  static float effectiveAlpha(const SceneObject& object);
  static bool groupsAllowInteraction(const SceneObject& object);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace bingo::engine::ui
