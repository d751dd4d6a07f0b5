#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/ui/geometry.h"
#include "engine/ui/sprite_store.h"

namespace bingo::engine::ui {

enum class PropertyType { Bool, Number, Integer, Text, Vec2, Color, Rect, Enum, TextList, Sprite, Reference };

struct SpriteValue {
  std::string name;
  std::shared_ptr<const Sprite> sprite;
  friend bool operator==(const SpriteValue& a, const SpriteValue& b) { return a.name == b.name; }
};

// A property's value. References hold the target object at run time and its path (relative to
// the description's root) in a description.
using PropertyValue = std::variant<bool, double, std::string, Vec2, Color, Rect, std::vector<std::string>,
                                   SpriteValue, SceneObject*>;

// What a reference may point at: any object with a rectangle, or an object carrying one of
// these component kinds.
enum class ReferenceTarget { Rect, Graphic, Text, ToggleGroup };

struct PropertyDef {
  std::string name;
  PropertyType type = PropertyType::Number;
  std::vector<std::string> enumNames;  // Enum: value i is enumNames[i]
  ReferenceTarget target = ReferenceTarget::Rect;
  // Integer and Enum values travel as double; a reference as SceneObject* (null: none).
  std::function<PropertyValue(Component&)> get;
  std::function<void(Component&, const PropertyValue&)> set;
  // Optional further check of a parsed value; a non-empty text refuses it.
  std::function<std::string(const PropertyValue&)> check;
};

// A component kind that screen descriptions can name: how to add it to an object, how to tell
// it apart, and its properties in the order they are applied and saved.
struct ComponentKind {
  std::string name;
  std::function<Component*(SceneObject&)> add;
  std::function<std::unique_ptr<Component>()> makeDefault;  // a detached instance for default values
  std::function<bool(const Component&)> is;
  std::vector<PropertyDef> properties;
  bool isGraphic = false;

  const PropertyDef* property(std::string_view name) const;
};

// The kinds of the screen model. "rect" (the RectTransform every screen object has) is kept
// apart from the component kinds.
class ComponentKinds {
 public:
  static const ComponentKinds& builtIn();
  // Adds a kind from a layer above the screen model before descriptions use it; a second kind of
  // the same name is ignored.
  static void registerKind(ComponentKind kind);
  const ComponentKind* find(std::string_view name) const;
  // The most specific kind of a component; null for components descriptions do not hold.
  const ComponentKind* kindOf(const Component& c) const;
  const ComponentKind& rect() const { return rect_; }
  const std::vector<ComponentKind>& all() const { return kinds_; }
  std::string kindNames() const;

 private:
  ComponentKinds();
  std::vector<ComponentKind> kinds_;
  ComponentKind rect_;
};

// Whether a value of this JSON-free form fits the property's type.
bool referenceAccepts(ReferenceTarget target, const ComponentKind& kind);
const char* referenceTargetName(ReferenceTarget target);

}  // namespace bingo::engine::ui
