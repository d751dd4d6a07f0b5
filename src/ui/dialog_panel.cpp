/*
 * Fills, opens and closes the single message dialog that StaticUIManager holds, and runs the
 * actions stored for its buttons. A caller goes through SetContent, then OnConfirm or OnClose with
 * an action, then OpenPanel; SetContent wipes the stored actions, so setting them before it loses
 * them. The static calls do nothing while there is no dialog. LostConnect follows the same path
 * with its own texts, and its confirm action leads to Reconnect.
 */
#include "ui/dialog_panel.h"

#include "engine/scene_object.h"
#include "foundation/game_tool.h"
#include "foundation/qv_debug.h"
#include "foundation/utf8.h"
#include "host/game_manager.h"
#include "net/http_api_manager.h"
#include "ui/load_panel.h"
#include "ui/static_ui_manager.h"

namespace bingo::ui {

namespace {

using engine::ui::TextAlignment;
using foundation::GameTool;
using foundation::QVDebug;

}  // namespace

DialogPanel* DialogPanel::Instance() {
  StaticUIManager* manager = StaticUIManager::Instance();
  return manager ? manager->panel_dialog : nullptr;
}

bool DialogPanel::Bind() {
  engine::SceneObject& root = object();
  txt_title = root.findComponent<engine::ui::Text>("window/txt_title");
  txt_des = root.findComponent<engine::ui::Text>("window/txt_des");
  txt_btn = root.findComponent<engine::ui::Text>("window/btn_confirm/txt_btn");
  btn_close = root.findComponent<engine::ui::Button>("window/btn_close");
  btn_confirm = root.findComponent<engine::ui::Button>("window/btn_confirm");
  root.setActive(false);
  if (!txt_title || !txt_des || !txt_btn || !btn_close || !btn_confirm) return false;
  // Presses are hooked up after the null check, so a dialog with a missing widget never gets a
  // handler that would use it.
  btn_confirm->onClick().add([this] { PressConfirm(); });
  btn_close->onClick().add([this] { PressClose(); });
  return true;
}

void DialogPanel::clearActions() {
  btn_confirm_callback = nullptr;
  btn_confirm_luacallback = {};
  btn_close_callback = nullptr;
  btn_close_luacallback = {};
}

void DialogPanel::SetContent(std::string_view des, std::string_view title, std::string_view txt_btn) {
  DialogPanel* self = Instance();
  if (!self || !self->txt_des) return;
  // Every dialog starts without the actions of the one before, so that none of them runs on
  // a press meant for this one.
  self->clearActions();
  // The length is counted in characters, not bytes, so multi-byte text is not taken for a long
  // body. A body of 39 characters is centred; kLostText has exactly 40 and is left-aligned.
  const bool shortBody = foundation::utf8Length(des) < static_cast<std::size_t>(kCentredBelow);
  self->txt_des->setAlignment(shortBody ? TextAlignment::UpperCenter : TextAlignment::UpperLeft);
  self->txt_des->setText(des);
  self->txt_title->object().setActive(!title.empty());
  if (!title.empty()) self->txt_title->setText(title);
  self->txt_btn->setText(txt_btn.empty() ? std::string_view(kDefaultButton) : txt_btn);
}

void DialogPanel::OnConfirm(std::function<void()> action) {
  if (DialogPanel* self = Instance()) {
    self->btn_confirm_callback = std::move(action);
    self->btn_confirm_luacallback = {};
  }
}

void DialogPanel::OnConfirm(host::LuaFunction func) {
  if (DialogPanel* self = Instance()) {
    self->btn_confirm_luacallback = std::move(func);
    self->btn_confirm_callback = nullptr;
  }
}

void DialogPanel::OnClose(std::function<void()> action) {
  if (DialogPanel* self = Instance()) {
    self->btn_close_callback = std::move(action);
    self->btn_close_luacallback = {};
  }
}

void DialogPanel::OnClose(host::LuaFunction func) {
  if (DialogPanel* self = Instance()) {
    self->btn_close_luacallback = std::move(func);
    self->btn_close_callback = nullptr;
  }
}

void DialogPanel::OpenPanel(bool is_show_close, bool is_auto_close) {
  DialogPanel* self = Instance();
  if (!self || !self->btn_close) return;
  self->is_auto_close = is_auto_close;
  self->btn_close->object().setActive(is_show_close);
  self->object().setActive(true);
  // Drawn above every panel opened since.
  if (auto* rect = self->object().getComponent<engine::ui::RectTransform>()) rect->setAsLastSibling();
}

void DialogPanel::OnClose() {
  if (DialogPanel* self = Instance()) self->object().setActive(false);
}

bool DialogPanel::IsOpen() {
  DialogPanel* self = Instance();
  return self && self->object().activeSelf();
}

void DialogPanel::PressConfirm() {
  // Hiding comes before the action: if the action opens the next dialog on this same object,
  // hiding afterwards would close that one. With is_auto_close false the dialog stays up until the
  // caller hides it.
  if (is_auto_close) object().setActive(false);
  // Copies: an action may open the next dialog, which replaces the stored ones.
  auto action = btn_confirm_callback;
  auto func = btn_confirm_luacallback;
  if (action) action();
  if (func) func.Call();
}

void DialogPanel::PressClose() {
  if (is_auto_close) object().setActive(false);
  auto action = btn_close_callback;
  auto func = btn_close_luacallback;
  if (action) action();
  if (func) func.Call();
}

void DialogPanel::LostConnect() {
  LoadPanel::OpenLoadPanel();
  LoadPanel::ResetProgressLogin();
  // This must come before OnConfirm below, because it clears the confirm action.
  SetContent(kLostText, kLostTitle, kLostButton);
  DialogPanel* self = Instance();
  if (!self) return;
  self->btn_close->object().setActive(false);
  OnConfirm([] {
    DialogPanel* dialog = Instance();
    if (!dialog) return;
    GameTool::PreventMultipleClicks(dialog->btn_confirm, kReconnectLockSeconds);
    Reconnect();
    // PressConfirm has already hidden the dialog by now; this call also runs a close action if one
    // was set after SetContent.
    dialog->PressClose();
  });
  // The dialog closes on Reconnect whatever the dialog before it asked for.
  OpenPanel(false, true);
}

void DialogPanel::Reconnect() {
  // Once initialize is set, login resumes at progress 0.9 without another update check; otherwise
  // the check is started again and progress goes back to 0.
  if (host::GameManager::initialize) {
    QVDebug::LogConcat(">>>>>【重连】热更已完成，直接重新登录");
    LoadPanel::ChangeProgress(0.9f, {}, true);
    return;
  }
  QVDebug::LogConcat(">>>>>【重连】热更没完成，重新检查更新");
  if (net::HttpAPIManager* api = net::HttpAPIManager::Instance()) api->UpgradeCheck();
  LoadPanel::ChangeProgress(0.0f, {}, false);
}

}  // namespace bingo::ui
