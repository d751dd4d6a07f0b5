#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/ui/geometry.h"
#include "engine/ui/sprite_store.h"

namespace bingo::engine::ui {

enum class PropertyType {
  Bool,
  Number,
  Integer,
  Text,
  Vec2,
  Color,
  Rect,
  Enum,
  TextList,
  Sprite,
  Reference,
  // Lists whose items are checked one by one, each like a property of the item's type.
  NumberList,
  SpriteList,
  ReferenceList,
  CurveList,   // each curve a list of key texts, checked by the property's check
  RecordList,  // small objects whose members are the property's fields
};

struct SpriteValue {
  std::string name;
  std::shared_ptr<const Sprite> sprite;
  friend bool operator==(const SpriteValue& a, const SpriteValue& b) { return a.name == b.name; }
};

struct PropertyRecord;

// A property's value. References hold the target object at run time and its path (relative to
// the description's root) in a description; reference lists likewise hold objects or paths.
// Number lists are std::vector<double>, curve lists std::vector<std::vector<std::string>>.
using PropertyValue =
    std::variant<bool, double, std::string, Vec2, Color, Rect, std::vector<std::string>, SpriteValue,
                 SceneObject*, std::vector<double>, std::vector<SpriteValue>, std::vector<SceneObject*>,
                 std::vector<std::vector<std::string>>, std::vector<PropertyRecord>>;

// One item of a record list: the values of the fields it sets, by field name.
struct PropertyRecord {
  std::vector<std::pair<std::string, PropertyValue>> values;

  const PropertyValue* find(std::string_view field) const;
  void set(std::string field, PropertyValue value) {
    values.emplace_back(std::move(field), std::move(value));
  }
  friend bool operator==(const PropertyRecord& a, const PropertyRecord& b) { return a.values == b.values; }
};

// What a reference may point at: any object with a rectangle, or an object carrying one of
// these component kinds (Kind: the kind named by the property's targetKind).
enum class ReferenceTarget { Rect, Graphic, Text, ToggleGroup, Kind };

struct PropertyDef {
  std::string name;
  PropertyType type = PropertyType::Number;
  std::vector<std::string> enumNames;              // Enum: value i is enumNames[i]
  ReferenceTarget target = ReferenceTarget::Rect;  // Reference, ReferenceList
  std::string targetKind;                          // ReferenceTarget::Kind
  std::vector<PropertyDef> fields;                 // RecordList: the members of each record
  // Integer and Enum values travel as double; a reference as SceneObject* (null: none). Record
  // fields have no getter or setter: the list's own convert its records.
  std::function<PropertyValue(Component&)> get;
  std::function<void(Component&, const PropertyValue&)> set;
  // Optional further check of a parsed value (of each item, for the number, sprite, reference and
  // curve lists); a non-empty text refuses it.
  std::function<std::string(const PropertyValue&)> check;

  const PropertyDef* field(std::string_view name) const;
};

// Whether a property's values hold references (which are resolved after the whole tree is built).
bool holdsReferences(const PropertyDef& p);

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

// Whether a reference property (or reference list) may point at an object with this kind.
bool referenceAccepts(const PropertyDef& p, const ComponentKind& kind);
std::string referenceTargetName(const PropertyDef& p);

}  // namespace bingo::engine::ui
