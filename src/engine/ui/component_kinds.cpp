/*
 * Describes the UI component classes as data, so that generic code can create them, recognise them
 * and read or write their properties by name. Small templates near the top wrap typed accessors of
 * a class into type-erased getters and setters that exchange a variant value. The ComponentKinds
 * constructor uses them to build the table of built-in kinds once. Further kinds can be registered
 * in a separate process-wide list, and lookups by name or by component go through both lists.
 * Property order within a kind matters, because it is the order in which values are applied and
 * saved.
 */
#include "engine/ui/component_kinds.h"

#include <algorithm>
#include <deque>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/list_view.h"
#include "engine/ui/pointer_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/table_view.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace bingo::engine::ui {

namespace {

// Builds a property from a typed getter and setter, hiding T behind the Component& signature. The
// static_cast is unchecked, so a property may only be used on a component of its own kind, which
// the kind's `is` test can establish. Setters read the value with std::get, which throws
// std::bad_variant_access if the value holds another alternative.
template <class T, class G, class S>
PropertyDef prop(std::string name, PropertyType type, G get, S set) {
  PropertyDef p;
  p.name = std::move(name);
  p.type = type;
  // The getter's return type decides which alternative of the variant is filled. That is why the
  // getters passed in below turn ints and floats into double first: a setter that asks for a
  // double must find one.
  p.get = [get](Component& c) { return PropertyValue(get(static_cast<T&>(c))); };
  p.set = [set](Component& c, const PropertyValue& v) { set(static_cast<T&>(c), v); };
  return p;
}

// Wraps an enum as a double that carries its index. With the names {"Simple", "Sliced", "Filled"},
// "Sliced" is index 1, travels as 1.0, and comes back to the setter as int 1, which the caller's
// lambda casts to the enum. The names must therefore stand in the order of the enumerators, with
// values counting up from 0, and nothing here checks the index against the list.
template <class T, class G, class S>
PropertyDef enumProp(std::string name, std::vector<std::string> names, G get, S set) {
  PropertyDef p = prop<T>(
      std::move(name), PropertyType::Enum,
      [get](T& c) { return static_cast<double>(static_cast<int>(get(c))); },
      [set](T& c, const PropertyValue& v) { set(c, static_cast<int>(std::get<double>(v))); });
  p.enumNames = std::move(names);
  return p;
}

// The class deals in component pointers, but the value holds the object that carries the
// component. The getter goes from component to object; the setter receives the object and has to
// find the right component on it, usually through componentOf.
template <class T, class G, class S>
PropertyDef refProp(std::string name, ReferenceTarget target, G get, S set) {
  PropertyDef p;
  p.name = std::move(name);
  p.type = PropertyType::Reference;
  p.target = target;
  p.get = [get](Component& c) -> PropertyValue {
    Component* t = get(static_cast<T&>(c));
    // No component gives a null of type SceneObject*, so the variant holds the same alternative
    // whether or not the reference is set, and the setter's std::get works for both.
    return t ? &t->object() : static_cast<SceneObject*>(nullptr);
  };
  p.set = [set](Component& c, const PropertyValue& v) { set(static_cast<T&>(c), std::get<SceneObject*>(v)); };
  return p;
}

float num(const PropertyValue& v) {
  return static_cast<float>(std::get<double>(v));
}
// The cast drops any fraction towards zero, so 2.9 would become 2. A value must fit in an int
// before it gets here, since converting a double outside that range is undefined.
int integer(const PropertyValue& v) {
  return static_cast<int>(std::get<double>(v));
}

// Fills in everything about a kind that follows from its class alone; the caller then appends the
// properties.
template <class T>
ComponentKind kind(std::string name) {
  ComponentKind k;
  k.name = std::move(name);
  k.add = [](SceneObject& o) -> Component* { return o.addComponent<T>(); };
  k.makeDefault = [] { return std::make_unique<T>(); };
  // dynamic_cast also succeeds for classes derived from T, so several kinds can match one
  // component. kindOf depends on its search order to choose among them.
  k.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  // Worked out from the class at compile time, so a kind built here cannot disagree with its C++
  // base. referenceAccepts uses it for graphic references.
  k.isGraphic = std::is_base_of_v<Graphic, T>;
  return k;
}

// Shared by the kinds that have a colour and a raycast flag. It is called before a kind's own
// properties are added, so these two come first in the order.
template <class T>
void addGraphic(ComponentKind& k) {
  k.properties.push_back(prop<T>(
      "color", PropertyType::Color, [](T& c) { return c.color(); },
      [](T& c, const PropertyValue& v) { c.setColor(std::get<Color>(v)); }));
  k.properties.push_back(prop<T>(
      "raycastTarget", PropertyType::Bool, [](T& c) { return c.raycastTarget(); },
      [](T& c, const PropertyValue& v) { c.setRaycastTarget(std::get<bool>(v)); }));
}

// Objects of the tree, by their paths.
template <class T, class G, class S>
PropertyDef objectsProp(std::string name, G get, S set) {
  // The target stays at its default, Rect, so referenceAccepts says yes to every kind for these
  // lists: the items are plain objects, not particular components.
  PropertyDef p;
  p.name = std::move(name);
  p.type = PropertyType::ReferenceList;
  p.get = [get](Component& c) { return PropertyValue(get(static_cast<T&>(c))); };
  p.set = [set](Component& c, const PropertyValue& v) {
    set(static_cast<T&>(c), std::get<std::vector<SceneObject*>>(v));
  };
  return p;
}

// Turns the object of a reference into the component a setter wants. A null object gives a null
// component, so clearing a reference reaches the setter as a null pointer.
template <class T>
T* componentOf(SceneObject* o) {
  return o ? o->getComponent<T>() : nullptr;
}

// Shared by the interactive kinds. T needs the accessors used here and four public Color members
// with these exact names; a class without them fails to compile.
template <class T>
void addSelectable(ComponentKind& k) {
  k.properties.push_back(prop<T>(
      "interactable", PropertyType::Bool, [](T& c) { return c.interactable(); },
      [](T& c, const PropertyValue& v) { c.setInteractable(std::get<bool>(v)); }));
  k.properties.push_back(enumProp<T>(
      "transition", {"None", "ColorTint"}, [](T& c) { return c.transition(); },
      [](T& c, int v) { c.setTransition(static_cast<Transition>(v)); }));
  // The colours are plain members, so a pointer to member picks the field, and writing one runs no
  // setter. The inner lambdas copy that pointer because they live on in the property table after
  // this function has returned; capturing it by reference would leave them dangling.
  auto color = [&](std::string name, Color T::*field) {
    k.properties.push_back(prop<T>(
        std::move(name), PropertyType::Color, [field](T& c) { return c.*field; },
        [field](T& c, const PropertyValue& v) { c.*field = std::get<Color>(v); }));
  };
  color("normalColor", &T::normalColor);
  color("highlightedColor", &T::highlightedColor);
  color("pressedColor", &T::pressedColor);
  color("disabledColor", &T::disabledColor);
}

// The target graphic is saved only when set apart from the object's own graphic.
template <class T>
PropertyDef targetProp() {
  return refProp<T>(
      "target", ReferenceTarget::Graphic,
      [](T& c) -> Component* {
        // Null stands for two cases: no target at all, and a target on the component's own object.
        // A button whose target is an image beside it on the same object reports null, while one
        // whose target is on a child reports that child.
        Graphic* g = c.targetGraphic();
        return g && &g->object() != &c.object() ? g : nullptr;
      },
      [](T& c, SceneObject* o) { c.setTargetGraphic(componentOf<Graphic>(o)); });
}

}  // namespace

// A linear search, with null for an unknown name. The result points into the properties vector, so
// it is good only as long as that vector is neither changed nor destroyed.
const PropertyDef* ComponentKind::property(std::string_view n) const {
  for (const auto& p : properties) {
    if (p.name == n) return &p;
  }
  return nullptr;
}

// Looks up a member of a record list's items. Other property types leave `fields` empty and so get
// null for every name.
const PropertyDef* PropertyDef::field(std::string_view n) const {
  for (const auto& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

// Null means the record does not set this field, which differs from setting it to an empty value.
// set() appends without looking for an earlier entry, so if a name occurs twice, the first value
// is the one found.
const PropertyValue* PropertyRecord::find(std::string_view field) const {
  for (const auto& [name, value] : values) {
    if (name == field) return &value;
  }
  return nullptr;
}

// Looks inside record lists as well: a RecordList with one Reference among its fields counts as
// holding references, at any depth of nesting. The recursion ends at definitions that have no
// fields.
bool holdsReferences(const PropertyDef& p) {
  if (p.type == PropertyType::Reference || p.type == PropertyType::ReferenceList) return true;
  return std::any_of(p.fields.begin(), p.fields.end(),
                     [](const PropertyDef& f) { return holdsReferences(f); });
}

// Answers for a single kind; an object may carry several components, so one refusal says nothing
// about its others. Graphic goes by the base-class flag, while the Text, ToggleGroup and Kind
// targets compare the kind's name exactly.
bool referenceAccepts(const PropertyDef& p, const ComponentKind& k) {
  switch (p.target) {
    case ReferenceTarget::Rect:
      // Rect asks only for an object with a rectangle, so the component kind does not matter.
      return true;
    case ReferenceTarget::Graphic:
      return k.isGraphic;
    case ReferenceTarget::Text:
      return k.name == "Text";
    case ReferenceTarget::ToggleGroup:
      return k.name == "ToggleGroup";
    case ReferenceTarget::Kind:
      return k.name == p.targetKind;
  }
  // Reached only if target holds a value outside the enumerators. The switch has no default label,
  // which lets a compiler that checks enum switches point out a newly added target that is not
  // handled here.
  return false;
}

// Targets met by one particular kind return that kind's name, spelled as referenceAccepts compares
// it. The other two return a general word, because many kinds can satisfy them.
std::string referenceTargetName(const PropertyDef& p) {
  switch (p.target) {
    case ReferenceTarget::Rect:
      return "object";
    case ReferenceTarget::Graphic:
      return "graphic";
    case ReferenceTarget::Text:
      return "Text";
    case ReferenceTarget::ToggleGroup:
      return "ToggleGroup";
    case ReferenceTarget::Kind:
      return p.targetKind;
  }
  return "object";
}

namespace {
// Kinds registered from above; a deque, so that pointers to them stay valid.
std::deque<ComponentKind>& registeredKinds() {
  // Created on the first call, so a registration made while other files' static objects are being
  // initialised still finds a constructed list. Only that construction is synchronised by the
  // language; adding kinds and looking them up must not overlap on different threads.
  static std::deque<ComponentKind> kinds;
  return kinds;
}
}  // namespace

// The first registration of a name stays, so repeating one is harmless and pointers already handed
// out keep their meaning. The check covers the registered kinds only; a new name should also
// differ from the built-in ones, because find() searches those first.
void ComponentKinds::registerKind(ComponentKind kind) {
  auto& extra = registeredKinds();
  for (const auto& k : extra) {
    if (k.name == kind.name) return;
  }
  extra.push_back(std::move(kind));
}

// Built on the first call and constant from then on. Since nothing changes kinds_ after the
// constructor, pointers to its elements stay valid for the life of the table.
const ComponentKinds& ComponentKinds::builtIn() {
  static const ComponentKinds kinds;
  return kinds;
}

// Searches the built-in kinds and then the registered ones. The rectangle's description is in
// neither list and has to be fetched through rect().
const ComponentKind* ComponentKinds::find(std::string_view name) const {
  for (const auto& k : kinds_) {
    if (k.name == name) return &k;
  }
  for (const auto& k : registeredKinds()) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

const ComponentKind* ComponentKinds::kindOf(const Component& c) const {
  // Kinds from the layers above may derive from ours (a rich text is a text), so they go first;
  // ours are listed from the most derived, so the first match is the right one.
  for (const auto& k : registeredKinds()) {
    // Registered kinds are tried in the order they were added. If one of them derives from
    // another, the derived one has to be registered first, or the base kind would claim its
    // components.
    if (k.is(c)) return &k;
  }
  for (const auto& k : kinds_) {
    if (k.is(c)) return &k;
  }
  return nullptr;
}

std::string ComponentKinds::kindNames() const {
  std::string out;
  for (const auto& k : kinds_) out += (out.empty() ? "" : ", ") + k.name;
  // The separator can be added unconditionally here because the constructor always fills kinds_,
  // so the text is not empty by now.
  for (const auto& k : registeredKinds()) out += ", " + k.name;
  return out;
}

// The order of the blocks is the order kindOf searches, so a kind whose class derives from another
// built-in class must be added before it. Within a block, the order of push_back calls is the
// order in which the properties are applied.
ComponentKinds::ComponentKinds() {
  using R = RectTransform;
  rect_ = kind<R>("rect");
  // Covers the accessor pairs that take and return a Vec2 by value. The stored lambdas copy the
  // member function pointers, since they outlive the constructor.
  auto vec = [&](std::string name, Vec2 (R::*get)() const, void (R::*set)(Vec2)) {
    rect_.properties.push_back(prop<R>(
        std::move(name), PropertyType::Vec2, [get](R& c) { return (c.*get)(); },
        [set](R& c, const PropertyValue& v) { (c.*set)(std::get<Vec2>(v)); }));
  };
  // Anchors and pivot come before position and size, so those two are set with the anchors and
  // pivot already in place.
  vec("anchorMin", &R::anchorMin, &R::setAnchorMin);
  vec("anchorMax", &R::anchorMax, &R::setAnchorMax);
  vec("pivot", &R::pivot, &R::setPivot);
  vec("position", &R::anchoredPosition, &R::setAnchoredPosition);
  vec("size", &R::sizeDelta, &R::setSizeDelta);
  rect_.properties.push_back(prop<R>(
      "scale", PropertyType::Vec2, [](R& c) { return c.localScale(); },
      [](R& c, const PropertyValue& v) { c.setLocalScale(std::get<Vec2>(v)); }));
  rect_.properties.push_back(prop<R>(
      "rotation", PropertyType::Number, [](R& c) { return static_cast<double>(c.rotation()); },
      [](R& c, const PropertyValue& v) { c.setRotation(num(v)); }));

  {
    auto k = kind<Canvas>("Canvas");
    k.properties.push_back(prop<Canvas>(
        "sortingOrder", PropertyType::Integer,
        [](Canvas& c) { return static_cast<double>(c.sortingOrder()); },
        [](Canvas& c, const PropertyValue& v) { c.setSortingOrder(integer(v)); }));
    k.properties.push_back(enumProp<Canvas>(
        "fit", {"Aspect", "Width", "Height"}, [](Canvas& c) { return c.fit(); },
        [](Canvas& c, int v) { c.setFit(static_cast<CanvasFit>(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<Image>("Image");
    addGraphic<Image>(k);
    k.properties.push_back(prop<Image>(
        "sprite", PropertyType::Sprite,
        [](Image& c) {
          // With no sprite set, the name is empty and the pointer null. SpriteValue compares by
          // name alone, so two values with the same name are equal even if they hold different
          // sprite pointers.
          return SpriteValue{c.sprite() ? c.sprite()->name : std::string(), c.sprite()};
        },
        [](Image& c, const PropertyValue& v) { c.setSprite(std::get<SpriteValue>(v).sprite); }));
    k.properties.push_back(enumProp<Image>(
        "type", {"Simple", "Sliced", "Filled"}, [](Image& c) { return c.type(); },
        [](Image& c, int v) { c.setType(static_cast<ImageType>(v)); }));
    k.properties.push_back(enumProp<Image>(
        "fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"},
        [](Image& c) { return c.fillMethod(); },
        [](Image& c, int v) { c.setFillMethod(static_cast<FillMethod>(v)); }));
    k.properties.push_back(prop<Image>(
        "fill", PropertyType::Number, [](Image& c) { return static_cast<double>(c.fillAmount()); },
        [](Image& c, const PropertyValue& v) { c.setFillAmount(num(v)); }));
    k.properties.push_back(prop<Image>(
        "fillOrigin", PropertyType::Integer, [](Image& c) { return static_cast<double>(c.fillOrigin()); },
        [](Image& c, const PropertyValue& v) { c.setFillOrigin(integer(v)); }));
    k.properties.push_back(prop<Image>(
        "fillClockwise", PropertyType::Bool, [](Image& c) { return c.fillClockwise(); },
        [](Image& c, const PropertyValue& v) { c.setFillClockwise(std::get<bool>(v)); }));
    k.properties.push_back(prop<Image>(
        "preserveAspect", PropertyType::Bool, [](Image& c) { return c.preserveAspect(); },
        [](Image& c, const PropertyValue& v) { c.setPreserveAspect(std::get<bool>(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<RawImage>("RawImage");
    addGraphic<RawImage>(k);
    k.properties.push_back(prop<RawImage>(
        "texture", PropertyType::Text, [](RawImage& c) { return c.texture(); },
        [](RawImage& c, const PropertyValue& v) { c.setTexture(std::get<std::string>(v)); }));
    k.properties.push_back(prop<RawImage>(
        "uvRect", PropertyType::Rect, [](RawImage& c) { return c.uvRect(); },
        [](RawImage& c, const PropertyValue& v) { c.setUvRect(std::get<Rect>(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<Text>("Text");
    addGraphic<Text>(k);
    k.properties.push_back(prop<Text>(
        "text", PropertyType::Text, [](Text& c) { return c.text(); },
        [](Text& c, const PropertyValue& v) { c.setText(std::get<std::string>(v)); }));
    k.properties.push_back(prop<Text>(
        "font", PropertyType::Text, [](Text& c) { return c.font(); },
        [](Text& c, const PropertyValue& v) { c.setFont(std::get<std::string>(v)); }));
    k.properties.push_back(prop<Text>(
        "fontSize", PropertyType::Integer, [](Text& c) { return static_cast<double>(c.fontSize()); },
        [](Text& c, const PropertyValue& v) { c.setFontSize(integer(v)); }));
    // The nine names run row by row, so the index is row * 3 + column: "MiddleRight" is row 1,
    // column 2, giving 5. TextAlignment has to list its values in the same order.
    k.properties.push_back(enumProp<Text>(
        "alignment",
        {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
         "LowerCenter", "LowerRight"},
        [](Text& c) { return c.alignment(); },
        [](Text& c, int v) { c.setAlignment(static_cast<TextAlignment>(v)); }));
    k.properties.push_back(prop<Text>(
        "wrap", PropertyType::Bool, [](Text& c) { return c.wrap(); },
        [](Text& c, const PropertyValue& v) { c.setWrap(std::get<bool>(v)); }));
    // Concerns the vertical direction only; line wrapping is the separate "wrap" property.
    k.properties.push_back(enumProp<Text>(
        "overflow", {"Truncate", "Overflow"}, [](Text& c) { return c.verticalOverflow(); },
        [](Text& c, int v) { c.setVerticalOverflow(static_cast<VerticalOverflow>(v)); }));
    k.properties.push_back(prop<Text>(
        "richText", PropertyType::Bool, [](Text& c) { return c.richText(); },
        [](Text& c, const PropertyValue& v) { c.setRichText(std::get<bool>(v)); }));
    k.properties.push_back(prop<Text>(
        "lineSpacing", PropertyType::Number, [](Text& c) { return static_cast<double>(c.lineSpacing()); },
        [](Text& c, const PropertyValue& v) { c.setLineSpacing(num(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<Button>("Button");
    addSelectable<Button>(k);
    k.properties.push_back(targetProp<Button>());
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<Toggle>("Toggle");
    addSelectable<Toggle>(k);
    k.properties.push_back(targetProp<Toggle>());
    // Uses the setter that does not notify, so filling in a toggle from a description is not
    // announced as a change of its state.
    k.properties.push_back(prop<Toggle>(
        "isOn", PropertyType::Bool, [](Toggle& c) { return c.isOn(); },
        [](Toggle& c, const PropertyValue& v) { c.setIsOnWithoutNotify(std::get<bool>(v)); }));
    // Unlike "target", this is reported as it is, even when the graphic sits on the toggle's own
    // object.
    k.properties.push_back(refProp<Toggle>(
        "graphic", ReferenceTarget::Graphic, [](Toggle& c) -> Component* { return c.graphic(); },
        [](Toggle& c, SceneObject* o) { c.setGraphic(componentOf<Graphic>(o)); }));
    k.properties.push_back(refProp<Toggle>(
        "group", ReferenceTarget::ToggleGroup, [](Toggle& c) -> Component* { return c.group(); },
        [](Toggle& c, SceneObject* o) { c.setGroup(componentOf<ToggleGroup>(o)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<ToggleGroup>("ToggleGroup");
    k.properties.push_back(prop<ToggleGroup>(
        "allowSwitchOff", PropertyType::Bool, [](ToggleGroup& c) { return c.allowSwitchOff(); },
        [](ToggleGroup& c, const PropertyValue& v) { c.setAllowSwitchOff(std::get<bool>(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<InputField>("InputField");
    addSelectable<InputField>(k);
    k.properties.push_back(targetProp<InputField>());
    // The content type and character limit are listed before "text", so they are already in place
    // when the text is set.
    k.properties.push_back(enumProp<InputField>(
        "contentType", {"Standard", "Password", "IntegerNumber", "DecimalNumber", "Alphanumeric"},
        [](InputField& c) { return c.contentType(); },
        [](InputField& c, int v) { c.setContentType(static_cast<InputContentType>(v)); }));
    k.properties.push_back(prop<InputField>(
        "characterLimit", PropertyType::Integer,
        [](InputField& c) { return static_cast<double>(c.characterLimit()); },
        [](InputField& c, const PropertyValue& v) { c.setCharacterLimit(integer(v)); }));
    k.properties.push_back(prop<InputField>(
        "text", PropertyType::Text, [](InputField& c) { return c.text(); },
        [](InputField& c, const PropertyValue& v) { c.setText(std::get<std::string>(v)); }));
    k.properties.push_back(refProp<InputField>(
        "textComponent", ReferenceTarget::Text, [](InputField& c) -> Component* { return c.textComponent(); },
        [](InputField& c, SceneObject* o) { c.setTextComponent(componentOf<Text>(o)); }));
    // Accepts any graphic, such as an image, whereas "textComponent" above must be a Text.
    k.properties.push_back(refProp<InputField>(
        "placeholder", ReferenceTarget::Graphic, [](InputField& c) -> Component* { return c.placeholder(); },
        [](InputField& c, SceneObject* o) { c.setPlaceholder(componentOf<Graphic>(o)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<Dropdown>("Dropdown");
    addSelectable<Dropdown>(k);
    k.properties.push_back(targetProp<Dropdown>());
    k.properties.push_back(prop<Dropdown>(
        "options", PropertyType::TextList,
        [](Dropdown& c) {
          std::vector<std::string> out;
          // Only the texts are reported; whatever else an option holds is not part of this
          // property's value.
          for (const auto& o : c.options()) out.push_back(o.text);
          return out;
        },
        [](Dropdown& c, const PropertyValue& v) {
          std::vector<DropdownOption> options;
          // Each text makes a new option whose remaining member is empty. The whole list is
          // replaced, not merged with the options already there.
          for (const auto& t : std::get<std::vector<std::string>>(v)) options.push_back({t, {}});
          c.setOptions(std::move(options));
        }));
    // Listed after "options" so that the selected index is set against the new list. The setter
    // that does not notify is used, as for a toggle's state.
    k.properties.push_back(prop<Dropdown>(
        "value", PropertyType::Integer, [](Dropdown& c) { return static_cast<double>(c.value()); },
        [](Dropdown& c, const PropertyValue& v) { c.setValueWithoutNotify(integer(v)); }));
    k.properties.push_back(refProp<Dropdown>(
        "template", ReferenceTarget::Rect, [](Dropdown& c) -> Component* { return c.templateRect(); },
        [](Dropdown& c, SceneObject* o) { c.setTemplate(componentOf<RectTransform>(o)); }));
    k.properties.push_back(refProp<Dropdown>(
        "captionText", ReferenceTarget::Text, [](Dropdown& c) -> Component* { return c.captionText(); },
        [](Dropdown& c, SceneObject* o) { c.setCaptionText(componentOf<Text>(o)); }));
    k.properties.push_back(refProp<Dropdown>(
        "itemText", ReferenceTarget::Text, [](Dropdown& c) -> Component* { return c.itemText(); },
        [](Dropdown& c, SceneObject* o) { c.setItemText(componentOf<Text>(o)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<ScrollView>("ScrollView");
    k.properties.push_back(refProp<ScrollView>(
        "content", ReferenceTarget::Rect, [](ScrollView& c) -> Component* { return c.content(); },
        [](ScrollView& c, SceneObject* o) { c.setContent(componentOf<RectTransform>(o)); }));
    k.properties.push_back(refProp<ScrollView>(
        "viewport", ReferenceTarget::Rect,
        [](ScrollView& c) -> Component* {
          // A viewport on the scroll view's own object reads as null, just like no viewport; only
          // one on another object is reported. "content" above has no such test.
          RectTransform* v = c.viewport();
          return v && &v->object() != &c.object() ? v : nullptr;
        },
        [](ScrollView& c, SceneObject* o) { c.setViewport(componentOf<RectTransform>(o)); }));
    k.properties.push_back(prop<ScrollView>(
        "horizontal", PropertyType::Bool, [](ScrollView& c) { return c.horizontal(); },
        [](ScrollView& c, const PropertyValue& v) { c.setHorizontal(std::get<bool>(v)); }));
    k.properties.push_back(prop<ScrollView>(
        "vertical", PropertyType::Bool, [](ScrollView& c) { return c.vertical(); },
        [](ScrollView& c, const PropertyValue& v) { c.setVertical(std::get<bool>(v)); }));
    k.properties.push_back(enumProp<ScrollView>(
        "movementType", {"Unrestricted", "Clamped"}, [](ScrollView& c) { return c.movementType(); },
        [](ScrollView& c, int v) { c.setMovementType(static_cast<MovementType>(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<CanvasGroup>("CanvasGroup");
    k.properties.push_back(prop<CanvasGroup>(
        "alpha", PropertyType::Number, [](CanvasGroup& c) { return static_cast<double>(c.alpha()); },
        [](CanvasGroup& c, const PropertyValue& v) { c.setAlpha(num(v)); }));
    // Shares its name with the property of the selectable kinds but is added by hand, since a
    // canvas group has none of their transition or tint colours.
    k.properties.push_back(prop<CanvasGroup>(
        "interactable", PropertyType::Bool, [](CanvasGroup& c) { return c.interactable(); },
        [](CanvasGroup& c, const PropertyValue& v) { c.setInteractable(std::get<bool>(v)); }));
    k.properties.push_back(prop<CanvasGroup>(
        "blocksRaycasts", PropertyType::Bool, [](CanvasGroup& c) { return c.blocksRaycasts(); },
        [](CanvasGroup& c, const PropertyValue& v) { c.setBlocksRaycasts(std::get<bool>(v)); }));
    k.properties.push_back(prop<CanvasGroup>(
        "ignoreParentGroups", PropertyType::Bool, [](CanvasGroup& c) { return c.ignoreParentGroups(); },
        [](CanvasGroup& c, const PropertyValue& v) { c.setIgnoreParentGroups(std::get<bool>(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<Mask>("Mask");
    k.properties.push_back(prop<Mask>(
        "showMaskGraphic", PropertyType::Bool, [](Mask& c) { return c.showMaskGraphic(); },
        [](Mask& c, const PropertyValue& v) { c.setShowMaskGraphic(std::get<bool>(v)); }));
    kinds_.push_back(std::move(k));
  }
  // Has no properties, so a description can add it to an object but has nothing to set on it.
  kinds_.push_back(kind<PointerTrigger>("PointerTrigger"));
  {
    auto k = kind<ListView>("ListView");
    k.properties.push_back(refProp<ListView>(
        "content", ReferenceTarget::Rect,
        [](ListView& c) -> Component* {
          // As with a scroll view's viewport, content on the list's own object reads as null, and
          // only a separate content object is reported.
          RectTransform* r = c.content();
          return r && &r->object() != &c.object() ? r : nullptr;
        },
        [](ListView& c, SceneObject* o) { c.setContent(componentOf<RectTransform>(o)); }));
    // Holds the template objects themselves, so the setter passes the list straight on without
    // looking up a component on each.
    k.properties.push_back(objectsProp<ListView>(
        "templates", [](ListView& c) { return c.itemTemplates(); },
        [](ListView& c, const std::vector<SceneObject*>& v) { c.setItemTemplates(v); }));
    k.properties.push_back(prop<ListView>(
        "vertical", PropertyType::Bool, [](ListView& c) { return c.isVertical(); },
        [](ListView& c, const PropertyValue& v) { c.setVertical(std::get<bool>(v)); }));
    k.properties.push_back(prop<ListView>(
        "itemSize", PropertyType::Number, [](ListView& c) { return static_cast<double>(c.itemSize()); },
        [](ListView& c, const PropertyValue& v) { c.setItemSize(num(v)); }));
    k.properties.push_back(prop<ListView>(
        "spacing", PropertyType::Number, [](ListView& c) { return static_cast<double>(c.spacing()); },
        [](ListView& c, const PropertyValue& v) { c.setSpacing(num(v)); }));
    k.properties.push_back(prop<ListView>(
        "padding", PropertyType::Number, [](ListView& c) { return static_cast<double>(c.padding()); },
        [](ListView& c, const PropertyValue& v) { c.setPadding(num(v)); }));
    k.properties.push_back(prop<ListView>(
        "snap", PropertyType::Bool, [](ListView& c) { return c.snap(); },
        [](ListView& c, const PropertyValue& v) { c.setSnap(std::get<bool>(v)); }));
    k.properties.push_back(prop<ListView>(
        "snapTime", PropertyType::Number, [](ListView& c) { return static_cast<double>(c.snapTime()); },
        [](ListView& c, const PropertyValue& v) { c.setSnapTime(num(v)); }));
    // Listed last, so the direction, item size, spacing and padding are already set when the count
    // arrives.
    k.properties.push_back(prop<ListView>(
        "itemCount", PropertyType::Integer, [](ListView& c) { return static_cast<double>(c.itemCount()); },
        [](ListView& c, const PropertyValue& v) { c.setItemCount(integer(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<TableView>("TableView");
    k.properties.push_back(refProp<TableView>(
        "content", ReferenceTarget::Rect,
        [](TableView& c) -> Component* {
          // The same rule as for a list view: content on the table's own object reads as null.
          RectTransform* r = c.content();
          return r && &r->object() != &c.object() ? r : nullptr;
        },
        [](TableView& c, SceneObject* o) { c.setContent(componentOf<RectTransform>(o)); }));
    k.properties.push_back(objectsProp<TableView>(
        "cellTemplates", [](TableView& c) { return c.cellTemplates(); },
        [](TableView& c, const std::vector<SceneObject*>& v) { c.setCellTemplates(v); }));
    k.properties.push_back(prop<TableView>(
        "rowHeight", PropertyType::Number, [](TableView& c) { return static_cast<double>(c.rowHeight()); },
        [](TableView& c, const PropertyValue& v) { c.setRowHeight(num(v)); }));
    kinds_.push_back(std::move(k));
  }
  {
    auto k = kind<TableViewCell>("TableViewCell");
    // The getter builds a std::string explicitly, so the value owns its text and holds the
    // alternative that the setter reads back, whatever string-like type the accessor returns.
    k.properties.push_back(prop<TableViewCell>(
        "reuseIdentifier", PropertyType::Text,
        [](TableViewCell& c) { return std::string(c.reuseIdentifier()); },
        [](TableViewCell& c, const PropertyValue& v) { c.setReuseIdentifier(std::get<std::string>(v)); }));
    kinds_.push_back(std::move(k));
  }
}

}  // namespace bingo::engine::ui
