/*
 * Gives the Lua scripts the dialog as a class of static functions, and hands the overlay classes'
 * registration functions to the script host. Each entry pushes its results on the Lua stack and
 * returns how many there are.
 */
#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"
#include "ui/dialog_panel.h"
#include "ui/lua/ui_bindings.h"

namespace bingo::ui::lua {

namespace {

using host::lua::BoundClass;
using host::lua::ClassBuilder;
using host::lua::Protect;
using host::lua::Push;

const BoundClass kDialogPanelClass{"DialogPanel"};

int IsOpen(lua_State* L) {
  Push(L, DialogPanel::IsOpen());
  return 1;
}

int OnClose(lua_State* L) {
  return Protect(L, [] {
    DialogPanel::OnClose();
    return 0;
  });
}

// The dialog's texts as it shows them: body, title (empty when hidden), button.
int Content(lua_State* L) {
  DialogPanel* d = DialogPanel::Instance();
  // With no dialog there are no results, so a script's variables read nil.
  if (!d || !d->txt_des) return 0;
  Push(L, d->txt_des->text());
  // A hidden title still fills its place, so the button's text stays the third result.
  Push(L, d->txt_title->object().activeSelf() ? d->txt_title->text() : std::string());
  Push(L, d->txt_btn->text());
  return 3;
}

// Presses as the player would: nothing happens while the button takes no presses.
template <bool Confirm>
int Press(lua_State* L) {
  return Protect(L, [] {
    DialogPanel* d = DialogPanel::Instance();
    engine::ui::Button* button = d ? (Confirm ? d->btn_confirm : d->btn_close) : nullptr;
    // The button's parents must be active too, so a button hidden along with its parent is not
    // pressed.
    if (button && DialogPanel::IsOpen() && button->object().activeInHierarchy()) button->press();
    return 0;
  });
}

}  // namespace

void RegisterDialogPanel(lua_State* L) {
  ClassBuilder(L, kDialogPanelClass)
      .Static("IsOpen", IsOpen)
      .Static("OnClose", OnClose)
      .Static("Content", Content)
      .Static("PressConfirm", Press<true>)
      .Static("PressClose", Press<false>);
}

void InstallOverlayScriptApi() {
  host::lua::AddScriptApi(&RegisterGameGlobleExtansionClass);
  host::lua::AddScriptApi(&RegisterLoadPanel);
  host::lua::AddScriptApi(&RegisterDialogPanel);
}

}  // namespace bingo::ui::lua
