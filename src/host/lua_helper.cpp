/*
 * Looks up managers in the application facade by name and hands text to script callbacks. The
 * panel, resource and sound managers come back as their own types, the HTTP API manager as a plain
 * component.
 */
#include "host/lua_helper.h"

#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/panel_manager.h"
#include "host/resource_manager.h"
#include "host/sound_manager.h"

namespace bingo::host {

PanelManager* LuaHelper::GetPanelManager() {
  return AppFacade::Instance().GetManager<PanelManager>(ManagerName::Panel);
}
ResourceManager* LuaHelper::GetResManager() {
  return AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource);
}
SoundManager* LuaHelper::GetSoundManager() {
  return AppFacade::Instance().GetManager<SoundManager>(ManagerName::Sound);
}
engine::Component* LuaHelper::GetHttpApiManager() {
  return AppFacade::Instance().FindManager(ManagerName::HttpApi);
}

void LuaHelper::OnCallLuaFunc(std::string_view data, const LuaFunction& func) {
  // The copy carries its length, so bytes after an embedded zero are kept.
  if (func) func.Call({std::string(data)});
}

void LuaHelper::OnJsonCallFunc(std::string_view data, const LuaFunction& func) {
  if (func) func.Call({std::string(data)});
}

}  // namespace bingo::host
