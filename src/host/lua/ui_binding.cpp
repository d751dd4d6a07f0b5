/*
 * Carries vectors, colours, rectangles and pointer events between Lua tables and the engine's
 * types, and calls script listeners with them. On the way in, the Read functions share readFields,
 * which checks the table and fills in defaults. On the way out, each Push overload leaves exactly
 * one new table on the stack. The CallListener overloads pick the route by type: plain values go
 * through LuaFunction::Call, values that need a table through CallPushing.
 */
#include "host/lua/ui_binding.h"

#include <array>
#include <cmath>

namespace bingo::host::lua {

namespace {

// Reads the numbers of a table by field names, or by position 1, 2, ... when the first named
// field is absent. Missing fields take the defaults; a field that is not a number is an error.
template <std::size_t N>
std::array<float, N> readFields(const Args& a, int i, const char* name, const char* kind,
                                const std::array<const char*, N>& fields,
                                const std::array<float, N>& defaults) {
  lua_State* L = a.L();
  if (!lua_istable(L, i)) a.fail(i, name, kind);
  // Raw access is used throughout, so metamethods such as __index do not run. The index i must be
  // an absolute stack position, because the pushes here would shift a relative one.
  lua_pushstring(L, fields[0]);
  lua_rawget(L, i);
  // The first field alone decides the form for the whole table: {x = 3} is read by name and gives
  // (3, 0), {3, 4} has no x and is read by position as (3, 4). The two forms are not mixed within
  // one table.
  bool named = !lua_isnil(L, -1);
  lua_pop(L, 1);
  std::array<float, N> out = defaults;
  for (std::size_t k = 0; k < N; ++k) {
    if (named) {
      lua_pushstring(L, fields[k]);
      lua_rawget(L, i);
    } else {
      lua_rawgeti(L, i, static_cast<int>(k + 1));
    }
    // The exact type is tested because lua_isnumber would also accept strings that look like
    // numbers; "5" is refused here.
    if (lua_type(L, -1) == LUA_TNUMBER) {
      double v = lua_tonumber(L, -1);
      lua_pop(L, 1);
      // Infinity and NaN are refused before they can reach the layout values.
      if (!std::isfinite(v)) a.failValue(i, name, (std::string(kind) + " with finite numbers").c_str());
      out[k] = static_cast<float>(v);
    } else if (!lua_isnil(L, -1)) {
      lua_pop(L, 1);
      a.failValue(i, name, (std::string(kind) + " with numbers").c_str());
    } else {
      lua_pop(L, 1);
    }
  }
  return out;
}

// Expects the table on top of the stack and leaves it there, so calls can follow one another.
void setNumber(lua_State* L, const char* field, double v) {
  lua_pushnumber(L, v);
  lua_setfield(L, -2, field);
}

}  // namespace

engine::ui::Vec2 ReadVec2(const Args& a, int i, const char* name) {
  auto v = readFields<2>(a, i, name, "a vector {x, y}", {"x", "y"}, {0.0f, 0.0f});
  return {v[0], v[1]};
}

engine::ui::Color ReadColor(const Args& a, int i, const char* name) {
  // Alpha defaults to 1, so {1, 0, 0} reads as (1, 0, 0, 1).
  auto v = readFields<4>(a, i, name, "a colour {r, g, b, a}", {"r", "g", "b", "a"}, {0.0f, 0.0f, 0.0f, 1.0f});
  return {v[0], v[1], v[2], v[3]};
}

engine::ui::Rect ReadRect(const Args& a, int i, const char* name) {
  auto v = readFields<4>(a, i, name, "a rectangle {x, y, width, height}", {"x", "y", "width", "height"},
                         {0.0f, 0.0f, 0.0f, 0.0f});
  return {v[0], v[1], v[2], v[3]};
}

void Push(lua_State* L, engine::ui::Vec2 v) {
  lua_createtable(L, 0, 2);
  setNumber(L, "x", v.x);
  setNumber(L, "y", v.y);
}

void Push(lua_State* L, const engine::ui::Color& c) {
  lua_createtable(L, 0, 4);
  setNumber(L, "r", c.r);
  setNumber(L, "g", c.g);
  setNumber(L, "b", c.b);
  setNumber(L, "a", c.a);
}

void Push(lua_State* L, const engine::ui::Rect& r) {
  lua_createtable(L, 0, 4);
  setNumber(L, "x", r.x);
  setNumber(L, "y", r.y);
  setNumber(L, "width", r.width);
  setNumber(L, "height", r.height);
}

void Push(lua_State* L, const engine::ui::PointerEventData& d) {
  // Nine fields: the pointer id, five vectors, the dragging flag and two objects.
  lua_createtable(L, 0, 9);
  setNumber(L, "pointerId", d.pointerId);
  const std::pair<const char*, engine::ui::Vec2> vectors[] = {{"position", d.position},
                                                              {"pressPosition", d.pressPosition},
                                                              {"delta", d.delta},
                                                              {"worldPosition", d.worldPosition},
                                                              {"worldDelta", d.worldDelta}};
  for (const auto& [field, v] : vectors) {
    // Builds the nested table on top of the event table; setfield then moves it into the event
    // table and pops it.
    Push(L, v);
    lua_setfield(L, -2, field);
  }
  lua_pushboolean(L, d.dragging);
  lua_setfield(L, -2, "dragging");
  Push(L, d.pressObject);
  lua_setfield(L, -2, "pressObject");
  Push(L, d.currentObject);
  lua_setfield(L, -2, "currentObject");
}

void CallListener(const LuaFunction& f) {
  f.Call();
}

void CallListener(const LuaFunction& f, bool value) {
  f.Call({value});
}

engine::SceneObject* AnsweredObject(const ScriptResults& answer) {
  // Only the first result counts. A ScriptObject names either an object or a component; the object
  // wins, and one with neither gives null.
  if (answer.empty()) return nullptr;
  const auto* o = std::get_if<ScriptObject>(&answer.front());
  if (!o) return nullptr;
  if (o->object) return o->object;
  return o->component ? &o->component->object() : nullptr;
}

void CallListener(const LuaFunction& f, int value) {
  f.Call({static_cast<double>(value)});
}

void CallListener(const LuaFunction& f, const std::string& value) {
  f.Call({value});
}

void CallListener(const LuaFunction& f, engine::ui::Vec2 value) {
  f.CallPushing([value](lua_State* L) {
    Push(L, value);
    return 1;
  });
}

void CallListener(const LuaFunction& f, const engine::ui::PointerEventData& value) {
  // Capturing by reference is enough, since CallPushing runs the function before it returns and
  // does not keep it.
  f.CallPushing([&value](lua_State* L) {
    Push(L, value);
    return 1;
  });
}

}  // namespace bingo::host::lua
