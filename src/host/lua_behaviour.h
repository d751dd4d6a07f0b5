#pragma once

#include <map>
#include <string>

#include "host/lua_function.h"
#include "host/manager.h"

namespace bingo::host {

// A panel's link to its script module, the module named like the panel object: "Awake" when
// the panel is made, "Update" every frame, "OnClick" on demand, and the click handlers the
// module registers per button. Destroying the panel unloads its bundle.
class LuaBehaviour final : public View {
 public:
  void AddClick(engine::SceneObject* go, LuaFunction luafunc);
  void RemoveClick(engine::SceneObject* go);
  void ClearClick();
  void OnClick();
  void OnClickEvent(engine::SceneObject* go);
  bool HasClick(const std::string& name) const { return buttons.contains(name); }

  // "LobbyPanel" -> "lobby.vbund": the bundle the panel came from.
  static std::string BundleName(const std::string& panelName);

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  void CallMethod(const char* function, std::span<const ScriptValue> args = {});

  std::map<std::string, LuaFunction> buttons;
};

}  // namespace bingo::host
