/*
 * Turns pointers to a component's data members into the named, typed properties that screen
 * descriptions read and write. A KindBuilder<T> gathers getters, setters and, for some properties,
 * checks in one ui::ComponentKind, and registerKind hands that kind over. Getters and setters
 * receive a plain Component and cast it to T without testing it, so they may only be called on a
 * component that is a T. A check answers with an error text, where empty means accepted, and a
 * setter expects the value to hold the alternative that belongs to its property type.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/motion/ease.h"
#include "engine/scene_object.h"
#include "engine/ui/component_kinds.h"

namespace bingo::engine::motion {

// Designer curves in screen descriptions: a list of keys, each "time value" or
// "time value inTangent outTangent" (a tangent "step" holds the value until the next key).
std::optional<AnimationCurve> curveFromKeyTexts(const std::vector<std::string>& keys, std::string& error);
std::vector<std::string> curveKeyTexts(const AnimationCurve& curve);

// A property check that refuses numbers below `min`.
inline std::function<std::string(const ui::PropertyValue&)> atLeast(float min) {
  // Captures min by value, because the returned check is stored in a property and outlives this
  // call.
  return [min](const ui::PropertyValue& v) {
    char bound[32];
    std::snprintf(bound, sizeof bound, "%g", static_cast<double>(min));
    // A NaN fails the comparison and is refused as well. With min 0.5, a value of 0.25 gives
    // "expected a number from 0.5".
    return std::get<double>(v) >= min ? std::string() : std::string("expected a number from ") + bound;
  };
}

// Parses the curve only for its error text and drops the result. curveFromKeyTexts clears the text
// on success, so a good curve gives the empty answer that means accepted.
inline std::string checkCurve(const ui::PropertyValue& v) {
  std::string error;
  curveFromKeyTexts(std::get<std::vector<std::string>>(v), error);
  return error;
}

// Builds the screen-description kinds of components whose properties are plain fields.
template <class T>
class KindBuilder {
 public:
  explicit KindBuilder(std::string name) {
    kind_.name = std::move(name);
    kind_.add = [](SceneObject& o) -> Component* { return o.addComponent<T>(); };
    kind_.makeDefault = [] { return std::make_unique<T>(); };
    // Also true for classes derived from T, for which the static_cast in the getters and setters
    // is valid too.
    kind_.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  }

  // The default of -INFINITY stands for "no lower bound", and the property then gets no check.
  // Values travel as double, so reading a field is exact while writing rounds to the nearest
  // float: 0.1 reads back as about 0.1000000015.
  KindBuilder& number(std::string name, float T::*field, float min = -INFINITY) {
    auto& p = add(std::move(name), ui::PropertyType::Number);
    p.get = [field](Component& c) {
      return ui::PropertyValue(static_cast<double>(static_cast<T&>(c).*field));
    };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      static_cast<T&>(c).*field = static_cast<float>(std::get<double>(v));
    };
    if (min > -INFINITY) p.check = atLeast(min);
    return *this;
  }
  KindBuilder& numbers(std::string name, std::vector<float> T::*field, float min = -INFINITY) {
    auto& p = add(std::move(name), ui::PropertyType::NumberList);
    p.get = [field](Component& c) {
      const auto& list = static_cast<T&>(c).*field;
      return ui::PropertyValue(std::vector<double>(list.begin(), list.end()));
    };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      const auto& list = std::get<std::vector<double>>(v);
      auto& out = static_cast<T&>(c).*field;
      // The new list replaces the old one, so an empty list in the value empties the field.
      out.clear();
      for (double d : list) out.push_back(static_cast<float>(d));
    };
    if (min > -INFINITY) p.check = atLeast(min);
    return *this;
  }
  KindBuilder& integer(std::string name, int T::*field) {
    auto& p = add(std::move(name), ui::PropertyType::Integer);
    p.get = [field](Component& c) {
      return ui::PropertyValue(static_cast<double>(static_cast<T&>(c).*field));
    };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      // The cast drops the fraction: 2.9 is stored as 2 and -2.9 as -2.
      static_cast<T&>(c).*field = static_cast<int>(std::get<double>(v));
    };
    return *this;
  }
  KindBuilder& flag(std::string name, bool T::*field) {
    auto& p = add(std::move(name), ui::PropertyType::Bool);
    p.get = [field](Component& c) { return ui::PropertyValue(static_cast<T&>(c).*field); };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      static_cast<T&>(c).*field = std::get<bool>(v);
    };
    return *this;
  }
  KindBuilder& vec2(std::string name, ui::Vec2 T::*field) {
    auto& p = add(std::move(name), ui::PropertyType::Vec2);
    p.get = [field](Component& c) { return ui::PropertyValue(static_cast<T&>(c).*field); };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      static_cast<T&>(c).*field = std::get<ui::Vec2>(v);
    };
    return *this;
  }
  KindBuilder& color(std::string name, ui::Color T::*field) {
    auto& p = add(std::move(name), ui::PropertyType::Color);
    p.get = [field](Component& c) { return ui::PropertyValue(static_cast<T&>(c).*field); };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      static_cast<T&>(c).*field = std::get<ui::Color>(v);
    };
    return *this;
  }
  KindBuilder& curve(std::string name, AnimationCurve T::*field) {
    auto& p = add(std::move(name), ui::PropertyType::TextList);
    p.get = [field](Component& c) { return ui::PropertyValue(curveKeyTexts(static_cast<T&>(c).*field)); };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      std::string error;
      // A list of keys that does not parse leaves the field as it was. The error text stays local
      // here; checkCurve is what passes it on.
      if (auto curve = curveFromKeyTexts(std::get<std::vector<std::string>>(v), error))
        static_cast<T&>(c).*field = std::move(*curve);
    };
    p.check = checkCurve;
    return *this;
  }
  KindBuilder& curves(std::string name, std::vector<AnimationCurve> T::*field) {
    auto& p = add(std::move(name), ui::PropertyType::CurveList);
    p.get = [field](Component& c) {
      std::vector<std::vector<std::string>> out;
      for (const AnimationCurve& curve : static_cast<T&>(c).*field) out.push_back(curveKeyTexts(curve));
      return ui::PropertyValue(std::move(out));
    };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      auto& out = static_cast<T&>(c).*field;
      out.clear();
      std::string error;
      for (const auto& keys : std::get<std::vector<std::vector<std::string>>>(v)) {
        // A curve that does not parse becomes a linear one instead of being left out, so the
        // curves after it keep their positions in the list.
        out.push_back(curveFromKeyTexts(keys, error).value_or(AnimationCurve::linear()));
      }
    };
    p.check = checkCurve;  // sees each curve
    return *this;
  }
  KindBuilder& sprites(std::string name, std::vector<std::shared_ptr<const ui::Sprite>> T::*field) {
    auto& p = add(std::move(name), ui::PropertyType::SpriteList);
    p.get = [field](Component& c) {
      std::vector<ui::SpriteValue> out;
      // An empty slot is written as an empty name with a null sprite, which keeps the list's
      // length and order.
      for (const auto& s : static_cast<T&>(c).*field) out.push_back({s ? s->name : std::string(), s});
      return ui::PropertyValue(std::move(out));
    };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      auto& out = static_cast<T&>(c).*field;
      out.clear();
      // Only the resolved sprite pointer is stored; the name beside it is not looked up here.
      for (const ui::SpriteValue& s : std::get<std::vector<ui::SpriteValue>>(v)) out.push_back(s.sprite);
    };
    return *this;
  }
  // Components of one kind on other objects of the tree, by the paths of their objects.
  template <class C>
  KindBuilder& components(std::string name, std::vector<C*> T::*field, std::string kindName) {
    auto& p = add(std::move(name), ui::PropertyType::ReferenceList);
    p.target = ui::ReferenceTarget::Kind;
    // Nothing here ties this name to C, so the caller has to pass the kind name that belongs to
    // that class.
    p.targetKind = std::move(kindName);
    p.get = [field](Component& c) {
      std::vector<SceneObject*> out;
      // Hands out the object that owns each component, as references in a description lead to
      // objects. Null items stay null so that positions are kept.
      for (C* item : static_cast<T&>(c).*field) out.push_back(item ? &item->object() : nullptr);
      return ui::PropertyValue(std::move(out));
    };
    p.set = [field](Component& c, const ui::PropertyValue& v) {
      auto& out = static_cast<T&>(c).*field;
      out.clear();
      // The way back: finds the C on each object. The list keeps one slot per reference, so code
      // that walks the field must expect null items.
      for (SceneObject* o : std::get<std::vector<SceneObject*>>(v))
        out.push_back(o ? o->getComponent<C>() : nullptr);
    };
    return *this;
  }
  // Any other property, with its getter and setter.
  ui::PropertyDef& custom(std::string name, ui::PropertyType type) { return add(std::move(name), type); }

  // Moves the kind out of the builder, so call it last and once; properties added afterwards would
  // not reach the registered kind.
  void registerKind() { ui::ComponentKinds::registerKind(std::move(kind_)); }

 private:
  // Appends an empty property and returns it for the caller to fill in. Use the reference before
  // the next property is added, since growing the list may move its elements.
  ui::PropertyDef& add(std::string name, ui::PropertyType type) {
    ui::PropertyDef p;
    p.name = std::move(name);
    p.type = type;
    kind_.properties.push_back(std::move(p));
    return kind_.properties.back();
  }
  ui::ComponentKind kind_;
};

}  // namespace bingo::engine::motion
