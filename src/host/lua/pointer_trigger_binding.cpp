#include "engine/log.h"
#include "engine/ui/pointer_trigger.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::ui::PointerEventKind;
using engine::ui::PointerTrigger;
const BoundClass kPointerTriggerClass{"PointerTrigger", &kComponentClass};
const BoundClass kEventTriggerTypeClass{"EventTriggerType"};

// The event kinds as the scripts number them (EventTriggerType), and the screen model's kind
// for each; the kinds it never raises (drop, scroll, selection, move, submit, cancel) map to
// none.
struct ScriptKind {
  const char* name;
  std::optional<PointerEventKind> kind;
};
constexpr ScriptKind kScriptKinds[] = {
    {"PointerEnter", PointerEventKind::Enter},
    {"PointerExit", PointerEventKind::Exit},
    {"PointerDown", PointerEventKind::Down},
    {"PointerUp", PointerEventKind::Up},
    {"PointerClick", PointerEventKind::Click},
    {"Drag", PointerEventKind::Drag},
    {"Drop", std::nullopt},
    {"Scroll", std::nullopt},
    {"UpdateSelected", std::nullopt},
    {"Select", std::nullopt},
    {"Deselect", std::nullopt},
    {"Move", std::nullopt},
    {"InitializePotentialDrag", std::nullopt},
    {"BeginDrag", PointerEventKind::BeginDrag},
    {"EndDrag", PointerEventKind::EndDrag},
    {"Submit", std::nullopt},
    {"Cancel", std::nullopt},
};
static_assert(std::size(kScriptKinds) == 17);

// The script's kind number at argument i, as the screen model's kind (none for the kinds it
// never raises).
std::optional<PointerEventKind> kindArg(const Args& a, int i) {
  int type = a.Int(i, "type");
  if (type < 0 || type >= static_cast<int>(std::size(kScriptKinds)))
    a.failValue(i, "type", "an event kind from 0 to 16 (EventTriggerType)");
  return kScriptKinds[type].kind;
}

void addCallback(PointerTrigger& trigger, int type, std::optional<PointerEventKind> kind, LuaFunction func) {
  if (!kind) {
    engine::logLine(engine::LogLevel::Warning,
                    std::string(">>>>>【Lua】pointer trigger: the screens never raise ") +
                        kScriptKinds[type].name + " events");
    return;
  }
  trigger.add(*kind, [func = std::move(func)](const engine::ui::PointerEventData& data) {
    CallListener(func, data);
  });
}

// trigger:Add(type, func) -> the callback's id (nil for a kind that is never raised)
int Add(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    PointerTrigger* self = a.Self<PointerTrigger>(kPointerTriggerClass);
    auto kind = kindArg(a, 2);
    LuaFunction func = a.Function(3, "func");
    if (!kind) {
      addCallback(*self, a.Int(2, "type"), kind, std::move(func));
      return 0;
    }
    auto id =
        self->add(*kind, [func](const engine::ui::PointerEventData& data) { CallListener(func, data); });
    lua_pushnumber(L, id);
    return 1;
  });
}

int Remove(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    PointerTrigger* self = a.Self<PointerTrigger>(kPointerTriggerClass);
    auto kind = kindArg(a, 2);
    auto id = a.Whole<std::uint32_t>(3, "id");
    if (kind) self->remove(*kind, id);
    return 0;
  });
}

int Count(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    PointerTrigger* self = a.Self<PointerTrigger>(kPointerTriggerClass);
    auto kind = kindArg(a, 2);
    Push(L, kind ? static_cast<double>(self->count(*kind)) : 0.0);
    return 1;
  });
}

int Clear(lua_State* L) {
  return Protect(L, [L] {
    Args(L).Self<PointerTrigger>(kPointerTriggerClass)->clear();
    return 0;
  });
}

}  // namespace

void RegisterPointerTrigger(lua_State* L) {
  {
    ClassBuilder b(L, kPointerTriggerClass);
    WidgetStatics<PointerTrigger, kPointerTriggerClass>::Register(b);
    b.Method("Add", Add).Method("Remove", Remove).Method("Count", Count).Method("Clear", Clear);
  }
  {
    ClassBuilder kinds(L, kEventTriggerTypeClass);
    for (std::size_t i = 0; i < std::size(kScriptKinds); ++i)
      kinds.Constant(kScriptKinds[i].name, static_cast<double>(i));
  }
  // GameTool.AddEventTrigger: a new trigger on the object for the script's kind.
  SetEventTriggerBinder([](engine::SceneObject& go, int type, LuaFunction func) {
    addCallback(*go.addComponent<PointerTrigger>(), type, kScriptKinds[type].kind, std::move(func));
  });
}

}  // namespace bingo::host::lua
