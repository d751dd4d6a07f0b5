#pragma once

#include <typeindex>

#include "engine/scene_object.h"
#include "engine/ui/geometry.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_event.h"
#include "host/lua/lua_binding.h"

// What the binding files of the screen model share: vectors, colours and rectangles as tables
// ({x = , y = }, {r = , g = , b = , a = }, {x = , y = , width = , height = }; the array forms
// {1, 2} and {1, 0, 0, 1} are read too), the Get/Add statics of every widget class, and the
// script functions that widget events call.
namespace bingo::engine::ui {
class ScreenLibrary;
}

namespace bingo::host::lua {

// The classes that other screen-model binding files refer to.
extern const BoundClass kRectTransformClass;
extern const BoundClass kGraphicClass;
extern const BoundClass kSelectableClass;
extern const BoundClass kTextClass;
extern const BoundClass kButtonClass;
extern const BoundClass kImageClass;
extern const BoundClass kRawImageClass;
extern const BoundClass kToggleGroupClass;
extern const BoundClass kTableViewCellClass;

// The library that screen descriptions are loaded through and whose sprites images name.
engine::ui::ScreenLibrary& ScriptScreenLibrary();

engine::ui::Vec2 ReadVec2(const Args& a, int i, const char* name);
engine::ui::Color ReadColor(const Args& a, int i, const char* name);
engine::ui::Rect ReadRect(const Args& a, int i, const char* name);
// The event data as a table: pointerId, position, pressPosition, delta, worldPosition,
// worldDelta, dragging, pressObject, currentObject.
void Push(lua_State* L, const engine::ui::PointerEventData& data);

template <>
struct Arg<engine::ui::Vec2> {
  static engine::ui::Vec2 Read(const Args& a, int i) { return ReadVec2(a, i, nullptr); }
};
template <>
struct Arg<engine::ui::Color> {
  static engine::ui::Color Read(const Args& a, int i) { return ReadColor(a, i, nullptr); }
};
template <>
struct Arg<engine::ui::Rect> {
  static engine::ui::Rect Read(const Args& a, int i) { return ReadRect(a, i, nullptr); }
};

// The scene object a script answered with (an object, or a component's object); null for
// anything else.
engine::SceneObject* AnsweredObject(const ScriptResults& answer);

// Calls a script function with the values a widget event carries, in one protected call with a
// traceback (an error is logged). Nothing happens once the state is gone.
void CallListener(const LuaFunction& f);
void CallListener(const LuaFunction& f, bool value);
void CallListener(const LuaFunction& f, int value);
void CallListener(const LuaFunction& f, const std::string& value);
void CallListener(const LuaFunction& f, engine::ui::Vec2 value);
void CallListener(const LuaFunction& f, const engine::ui::PointerEventData& value);

// The "Add<Event>(func) -> id", "Remove<Event>(id)" and "Clear<Event>()" methods of one widget
// event; `event` gives the event of a widget.
template <class T, const BoundClass& Cls, auto Event>
struct ListenerMethods {
  static int Add(lua_State* L) {
    return Protect(L, [L] {
      Args a(L);
      T* self = a.Self<T>(Cls);
      LuaFunction f = a.Function(2, "func");
      auto id = (self->*Event)().add([f](auto&&... values) { CallListener(f, values...); });
      lua_pushnumber(L, id);
      return 1;
    });
  }
  static int Remove(lua_State* L) {
    return Protect(L, [L] {
      Args a(L);
      T* self = a.Self<T>(Cls);
      (self->*Event)().remove(a.Whole<std::uint32_t>(2, "id"));
      return 0;
    });
  }
  static int Clear(lua_State* L) {
    return Protect(L, [L] {
      (Args(L).Self<T>(Cls)->*Event)().removeAll();
      return 0;
    });
  }
};

// Class.Get(go): the component of that class on the object, or nil; Class.Add(go): a new one.
// Also makes handles of that type carry the class.
template <class T, const BoundClass& Cls>
struct WidgetStatics {
  static int Get(lua_State* L) {
    return Protect(L, [L] {
      Push(L, static_cast<engine::Component*>(Args(L).Object(1, "go")->getComponent<T>()));
      return 1;
    });
  }
  static int Add(lua_State* L) {
    return Protect(L, [L] {
      Push(L, static_cast<engine::Component*>(Args(L).Object(1, "go")->addComponent<T>()));
      return 1;
    });
  }
  static void Register(ClassBuilder& b) {
    RegisterComponentClass(std::type_index(typeid(T)), Cls);
    b.Static("Get", Get).Static("Add", Add);
  }
};

}  // namespace bingo::host::lua
