#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"
#include "ui/load_panel.h"
#include "ui/lua/ui_bindings.h"

namespace bingo::ui::lua {

namespace {

using host::lua::Args;
using host::lua::BoundClass;
using host::lua::ClassBuilder;
using host::lua::Protect;
using host::lua::Push;

const BoundClass kLoadPanelClass{"LoadPanel"};

int ChangeProgress(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    const double progress = a.Number(1, "maxProgress");
    if (!(progress >= 0.0 && progress <= 1.0)) a.failValue(1, "maxProgress", "a number from 0 to 1");
    LoadPanel::ChangeProgress(static_cast<float>(progress), {}, !a.isNil(3) && a.Bool(3, "isOver"));
    return 0;
  });
}

template <void (*Fn)()>
int noArgs(lua_State* L) {
  return Protect(L, [] {
    Fn();
    return 0;
  });
}

int Progress(lua_State* L) {
  LoadPanel* panel = LoadPanel::Instance();
  Push(L, panel ? panel->tempProgress : 0.0f);
  return 1;
}

int IsOpen(lua_State* L) {
  Push(L, LoadPanel::IsLoadPanelOpen());
  return 1;
}

}  // namespace

void RegisterLoadPanel(lua_State* L) {
  ClassBuilder(L, kLoadPanelClass)
      .Static("ChangeProgress", ChangeProgress)
      .Static("ResetProgressLogin", noArgs<&LoadPanel::ResetProgressLogin>)
      .Static("OpenLoadPanel", noArgs<&LoadPanel::OpenLoadPanel>)
      .Static("CloseLoadPanel", noArgs<&LoadPanel::CloseLoadPanel>)
      .Static("LoginFinish", noArgs<&LoadPanel::LoginFinish>)
      .Static("IsLoadPanelOpen", IsOpen)
      .StaticProperty("Progress", Progress);
}

}  // namespace bingo::ui::lua
