#include <lua.hpp>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/game_tool.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using foundation::GameTool;

const BoundClass kGameToolClass{"GameTool"};

// Event kinds of pointer-event triggers: enter, exit, down, up, click, drag, drop, scroll,
// update-selected, select, deselect, move, initialize-potential-drag, begin drag, end drag,
// submit, cancel.
constexpr int kEventKinds = 17;

// Built on first use and shared by all Lua states of the process. AddEventTrigger tests it for
// emptiness before calling it.
EventTriggerBinder& eventTriggerBinder() {
  static EventTriggerBinder binder;
  return binder;
}

std::string encryptString(std::string_view s) {
  return GameTool::EncryptString(s);
}
std::string sha1(std::string_view s) {
  return GameTool::SHA1_Encrypt(s);
}
std::string base64Encode(std::string_view s) {
  return GameTool::Base64Encode(s);
}
std::string encrypt(std::string_view s) {
  return GameTool::Encrypt(s);
}
std::string randomString(int min, int max) {
  return GameTool::GetRandomString(min, max);
}
std::string formatStr(std::string_view src, int length) {
  return GameTool::FormatStr(src, length);
}
bool checkString(std::string_view regex, std::string_view str) {
  return GameTool::CheckString(regex, str);
}
bool isEmail(std::string_view text) {
  return GameTool::IsEmail(text);
}
bool apiLevelEnough() {
  return GameTool::IsAndroidAPILevelEnough();
}
std::optional<std::string> base64Decode(std::string_view s) {
  return GameTool::Base64Decode(s);
}
std::optional<std::string> paramEncodeString(std::string_view s) {
  return GameTool::ParamEncodeString(s);
}
std::optional<std::string> decrypt(std::string_view s) {
  return GameTool::Decrypt(s);
}

int HexColor(lua_State* L) {
  return Protect(L, [L] {
    auto color = GameTool::HexColor(Args(L).Text(1, "hex"));
    if (!color) {
      // Without a colour the script gets a single nil instead of four numbers, so testing the
      // first result is enough.
      lua_pushnil(L);
      return 1;
    }
    Push(L, color->r);
    Push(L, color->g);
    Push(L, color->b);
    Push(L, color->a);
    return 4;
  });
}

int Polar(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto p = GameTool::Polar(static_cast<float>(a.Number(1, "rx")), static_cast<float>(a.Number(2, "ry")),
                             static_cast<float>(a.Number(3, "rad")), static_cast<float>(a.Number(4, "dis")));
    // Two separate results go back, x and then y, not a table.
    Push(L, p.x);
    Push(L, p.y);
    return 2;
  });
}

// As DelayAction (real time; at once for a delay <= 0) for a script function.
int DelayActionForLua(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    LuaFunction func = a.Function(1, "func", true);
    float delay = static_cast<float>(a.Number(2, "delay"));
    // Tested after the delay has been read, so a nil function is quietly accepted while a bad
    // delay is an error even then.
    if (!func) return 0;
    // The lambda holds its own copy of the LuaFunction, because this frame is gone by the time a
    // delayed call runs.
    GameTool::DelayAction([func] { func.Call(); }, delay);
    return 0;
  });
}

int ScreenWidth(lua_State* L) {
  Push(L, GameTool::ScreenWidth());
  return 1;
}

int ScreenHeight(lua_State* L) {
  Push(L, GameTool::ScreenHeight());
  return 1;
}

int SetTextValue(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto* text = a.Instance<engine::ui::Text>(1, kTextClass, "textComponent");
    GameTool::SetTextValue(text, a.Text(2, "pret"), a.Text(3, "oldv"), a.Text(4, "value"));
    return 0;
  });
}

int SetTextWithEllipsis(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto* text = a.Instance<engine::ui::Text>(1, kTextClass, "textComponent");
    GameTool::SetTextWithEllipsis(text, a.Text(2, "value"));
    return 0;
  });
}

int SetRectTransformSize(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto* rect = a.Instance<engine::ui::RectTransform>(1, kRectTransformClass, "trans");
    engine::ui::Vec2 size = ReadVec2(a, 2, "newSize");
    // ReadVec2 yields the engine's vector type while GameTool is given foundation::Vector2, so the
    // two fields are copied across.
    GameTool::SetRectTransformSize(rect, foundation::Vector2{size.x, size.y});
    return 0;
  });
}

int PreventMultipleClicks(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto* button = a.Instance<engine::ui::Button>(1, kButtonClass, "button");
    GameTool::PreventMultipleClicks(button, static_cast<float>(a.Number(2, "dealy")));
    return 0;
  });
}

int AddEventTrigger(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    int type = a.Int(1, "type");
    engine::SceneObject* go = a.Object(2, "go");
    LuaFunction func = a.Function(3, "luafunc");
    // Refuses -1 and 17 before the number can reach the binder.
    if (type < 0 || type >= kEventKinds) a.failValue(1, "type", "a pointer-event kind from 0 to 16");
    // Checked last, so mistakes in the arguments are reported even while no binder is set.
    if (!eventTriggerBinder())
      throw BindingError("GameTool.AddEventTrigger: pointer-event triggers are not part of this build yet");
    // Object throws for nil or a destroyed handle, so go is never null here.
    eventTriggerBinder()(*go, type, std::move(func));
    return 0;
  });
}

}  // namespace

// Replaces the binder for the whole process; assigning an empty one makes AddEventTrigger raise
// its error again.
void SetEventTriggerBinder(EventTriggerBinder binder) {
  eventTriggerBinder() = std::move(binder);
}

// Static members get no self, so scripts call them with a dot and the first argument is slot 1.
// The two screen sizes are getters that run anew on a read.
void RegisterGameTool(lua_State* L) {
  ClassBuilder(L, kGameToolClass)
      .Static("EncryptString", Wrap<&encryptString>::Function)
      .Static("SHA1_Encrypt", Wrap<&sha1>::Function)
      .Static("Base64Encode", Wrap<&base64Encode>::Function)
      .Static("Base64Decode", Wrap<&base64Decode>::Function)
      .Static("ParamEncodeString", Wrap<&paramEncodeString>::Function)
      .Static("Encrypt", Wrap<&encrypt>::Function)
      .Static("Decrypt", Wrap<&decrypt>::Function)
      .Static("GetRandomString", Wrap<&randomString>::Function)
      .Static("FormatStr", Wrap<&formatStr>::Function)
      .Static("CheckString", Wrap<&checkString>::Function)
      .Static("IsEmail", Wrap<&isEmail>::Function)
      .Static("IsAndroidAPILevelEnough", Wrap<&apiLevelEnough>::Function)
      .Static("PauseGame", Wrap<&GameTool::PauseGame>::Function)
      .Static("RestartGame", Wrap<&GameTool::RestartGame>::Function)
      .Static("HexColor", HexColor)
      .Static("Polar", Polar)
      .Static("DelayActionForLua", DelayActionForLua)
      .Static("AddEventTrigger", AddEventTrigger)
      .Static("SetTextValue", SetTextValue)
      .Static("SetTextWithEllipsis", SetTextWithEllipsis)
      .Static("SetRectTransformSize", SetRectTransformSize)
      .Static("PreventMultipleClicks", PreventMultipleClicks)
      .StaticProperty("ScreenWidth", ScreenWidth)
      .StaticProperty("ScreenHeight", ScreenHeight);
}

}  // namespace bingo::host::lua
