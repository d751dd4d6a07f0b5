/*
 * Carries requests from the network side to the static overlay panels and the app facade, almost
 * one call for one call. The object's only state is the quit callback; dialogs, progress and tips
 * live in the panels.
 */
#include "app/overlay_reactions.h"

#include "data/const_string.h"
#include "foundation/qv_debug.h"
#include "host/app_facade.h"
#include "ui/dialog_panel.h"
#include "ui/game_globle_extansion.h"
#include "ui/load_panel.h"
#include "ui/login_panel.h"

namespace bingo::app {

using foundation::QVDebug;

void OverlayReactions::ChangeLoadProgress(float progress, std::string_view text) {
  ui::LoadPanel::ChangeProgress(progress, text, false);
}

void OverlayReactions::ShowDialog(net::DialogRequest dialog) {
  ui::DialogPanel::SetContent(dialog.text, dialog.title, dialog.button);
  // Handlers are attached after the content and before the panel opens, so a button cannot be
  // pressed without them. An absent handler is skipped, not passed on as an empty function.
  if (dialog.confirm) ui::DialogPanel::OnConfirm(std::move(dialog.confirm));
  if (dialog.close) ui::DialogPanel::OnClose(std::move(dialog.close));
  ui::DialogPanel::OpenPanel(dialog.showClose, dialog.closeOnButton);
}

void OverlayReactions::ShowDebugTips(std::string_view text) {
  ui::GameGlobleExtansion::ShowDebugTips(text);
}

void OverlayReactions::LostConnect() {
  ui::GameGlobleExtansion::LostConnect();
}

void OverlayReactions::Preserve() {
  ui::GameGlobleExtansion::Preserve();
}

void OverlayReactions::StartUp() {
  host::AppFacade::Instance().StartUp();
}

void OverlayReactions::OpenLoginPanel(const std::vector<std::string>& accounts) {
  if (ui::LoginPanel* login = ui::LoginPanel::Instance()) {
    login->OnOpenUI(accounts);
    // Leaving here matters: falling through would start the app as a guest behind the open login
    // screen.
    return;
  }
  // Without the overlays there is no way to sign in: go on as a guest.
  host::AppFacade::Instance().StartUp();
}

void OverlayReactions::OpenServerPanel(std::function<void()> finish) {
  // The command line chose the server already.
  if (finish) finish();
}

void OverlayReactions::OpenURL(std::string_view url) {
  QVDebug::LogAlwaysConcat(">>>>>【App】open in the browser: ", url);
  // The address is shown for three seconds as well as logged, so the user can read it.
  ui::GameGlobleExtansion::ShowTips(std::string("Open ") + std::string(url), 3.0f);
}

void OverlayReactions::ExitApplication() {
  // An empty callback makes this a no-op; calling an empty std::function would throw.
  if (quit_) quit_();
}

void OverlayReactions::ContactUS(std::string_view position, std::string_view /*body*/, int /*flag*/) {
  // The device report stays out of the log: it names the player.
  QVDebug::LogAlwaysConcat(">>>>>【App】contact us from ", position);
  ui::GameGlobleExtansion::ShowTips("Support: write to us from the app's support page", 3.0f);
}

std::string OverlayReactions::GetString(std::string_view id) {
  return data::ConstString::GetString(id);
}

}  // namespace bingo::app
