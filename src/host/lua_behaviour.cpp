/*
 * Connects a panel object to the Lua module that has the same name. Lifecycle events and clicks
 * are turned into calls by module and function name, so the module needs no registration here.
 * Button handlers are kept in a map by object name, and the button's own listener only looks them
 * up there at click time. Destruction drops the handlers first, then unloads the panel's bundle.
 */
#include "host/lua_behaviour.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/weak_ref.h"
#include "host/app_const.h"
#include "host/lua_manager.h"
#include "host/resource_manager.h"
#include "host/util.h"

namespace bingo::host {

std::string LuaBehaviour::BundleName(const std::string& panelName) {
  std::string name = panelName;
  // The cast to unsigned char matters: tolower is undefined for negative char values, which bytes
  // outside ASCII can be.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  constexpr std::string_view kSuffix = "panel";
  // Only the trailing word: "PanelShopPanel" came from the bundle "panelshop.vbund".
  if (name.size() >= kSuffix.size() && name.ends_with(kSuffix)) name.resize(name.size() - kSuffix.size());
  return name + AppConst::ExtName;
}

void LuaBehaviour::CallMethod(const char* function, std::span<const ScriptValue> args) {
  // The module name is read from the object at each call, so renaming the object redirects later
  // calls to another module.
  if (host::LuaManager* lua = LuaManager()) lua->CallFunction(object().name(), function, args);
}

void LuaBehaviour::update() {
  // Many modules have no per-frame work: a missing Update is not an error.
  host::LuaManager* lua = LuaManager();
  // The state is null after the manager has closed it, and the frame is then skipped.
  if (LuaState* state = lua ? lua->GetLuaState() : nullptr)
    state->CallIfDefined(object().name(), "Update", {});
}

void LuaBehaviour::awake() {
  const ScriptValue self = ScriptObject{&object(), nullptr};
  // The span points at a local value and is valid only during this call.
  CallMethod("Awake", std::span<const ScriptValue>(&self, 1));
}

void LuaBehaviour::OnClick() {
  CallMethod("OnClick");
}

void LuaBehaviour::OnClickEvent(engine::SceneObject* go) {
  const ScriptValue arg = ScriptObject{go, nullptr};
  CallMethod("OnClick", std::span<const ScriptValue>(&arg, 1));
}

void LuaBehaviour::AddClick(engine::SceneObject* go, LuaFunction luafunc) {
  if (!go || !luafunc) return;
  const std::string name = go->name();
  // Handlers are keyed by name, not by object: a second object with the same name is refused as
  // well.
  if (buttons.contains(name)) {
    engine::logLine(engine::LogLevel::Warning, object().name() + ": a click handler for '" + name +
                                                   "' exists already; the first is kept");
    return;
  }
  // Stored before the button is looked up, so HasClick answers true even for an object without a
  // Button.
  buttons.emplace(name, std::move(luafunc));
  auto* button = go->getComponent<engine::ui::Button>();
  if (!button) return;
  // The handler is looked up when the click happens, so RemoveClick and ClearClick hold.
  engine::WeakRef<LuaBehaviour> self(this);
  // The listener may outlive both panel and target. It therefore holds them weakly and checks the
  // cell as well as the pointer in it before calling.
  std::weak_ptr<engine::SceneObject* const> target = go->aliveCell();
  button->onClick().add([self, target, name] {
    LuaBehaviour* behaviour = self.get();
    auto cell = target.lock();
    if (!behaviour || !cell || !*cell) return;
    auto it = behaviour->buttons.find(name);
    if (it == behaviour->buttons.end()) return;
    LuaFunction handler = it->second;  // the handler may remove itself
    handler.Call({ScriptObject{*cell, nullptr}});
  });
}

void LuaBehaviour::RemoveClick(engine::SceneObject* go) {
  // Finds the entry by the object's current name, which must still be the one it was added under.
  if (go) buttons.erase(go->name());
}

void LuaBehaviour::ClearClick() {
  buttons.clear();
}

void LuaBehaviour::onDestroy() {
  ClearClick();
  const std::string name = object().name();
  if (host::ResourceManager* resources = ResManager()) resources->UnloadAssetBundle(BundleName(name), false);
  Util::ClearMemory();
  engine::logLine(engine::LogLevel::Info, ">>>>>【界面】: " + name + " 已销毁!");
}

}  // namespace bingo::host
