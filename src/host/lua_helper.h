#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "host/lua_function.h"

namespace bingo::host {

class PanelManager;
class ResourceManager;
class SoundManager;

// Static helpers for the scripts: the registered managers and calls of script callbacks.
class LuaHelper {
 public:
  static PanelManager* GetPanelManager();
  static ResourceManager* GetResManager();
  static SoundManager* GetSoundManager();
  static engine::Component* GetHttpApiManager();
  // The iOS location manager does not exist on the desktop: always null.
  static engine::Component* GetiOSLocationManager() { return nullptr; }
  // Calls `func` with the bytes (as a Lua string) when it is set.
  static void OnCallLuaFunc(std::string_view data, const LuaFunction& func);
  // Calls `func` with the text when it is set.
  static void OnJsonCallFunc(std::string_view data, const LuaFunction& func);
};

}  // namespace bingo::host
