/*
 * Runs the e-mail sign-in from the widget lookup to the app's start-up. Bind has to succeed before
 * the methods that touch the widgets, since they rely on its pointers. PressSignIn checks the
 * input locally and sends the request, whose handlers end in signedIn or failed; both clear
 * signingIn_ and hide the wait sign. signedIn rewrites the stored preferences before it starts the
 * app, while the guest path starts the app directly.
 */
#include "ui/login_panel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/constants_tool.h"
#include "data/game_data.h"
#include "data/local_data_tool.h"
#include "engine/scene_object.h"
#include "engine/weak_ref.h"
#include "foundation/game_tool.h"
#include "foundation/qv_debug.h"
#include "net/http_api_manager.h"
#include "net/net_services.h"
#include "ui/game_globle_extansion.h"
#include "ui/static_ui_manager.h"

namespace bingo::ui {

namespace {

void tip(std::string_view text) {
  GameGlobleExtansion::ShowTips(text, 0.0f);
}

// The app's start-up after the login (the hot update, then the scripts).
void startApp() {
  if (net::NetReactions* reactions = net::NetServices::Get().reactions) reactions->StartUp();
}

}  // namespace

LoginPanel* LoginPanel::Instance() {
  StaticUIManager* holder = StaticUIManager::Instance();
  return holder ? holder->panel_login : nullptr;
}

bool LoginPanel::Bind() {
  engine::SceneObject& root = object();
  input_email = root.findComponent<engine::ui::InputField>("window/input_email");
  input_password = root.findComponent<engine::ui::InputField>("window/input_password");
  eye_on = root.find("window/input_password/btn_eye/eye_on");
  eye_off = root.find("window/input_password/btn_eye/eye_off");
  error_email = root.find("window/input_email/error_email");
  error_password = root.find("window/input_password/error_password");
  wait = root.find("window/wait");
  obj_guest = root.find("window/obj_guest");
  btn_sign = root.findComponent<engine::ui::Button>("window/btn_sign");
  btn_guest = root.findComponent<engine::ui::Button>("window/obj_guest/btn_guest");
  btn_us = root.findComponent<engine::ui::Button>("window/btn_us");
  btn_eye = root.findComponent<engine::ui::Button>("window/input_password/btn_eye");
  dropdown = root.findComponent<engine::ui::Dropdown>("window/dropdown");
  // Hidden before the check below, so that a panel with a missing widget stays out of sight too.
  root.setActive(false);
  if (!input_email || !input_password || !eye_on || !eye_off || !error_email || !error_password || !wait ||
      !obj_guest || !btn_sign || !btn_guest || !btn_us || !btn_eye || !dropdown)
    return false;
  wait->setActive(false);
  error_email->setActive(false);
  error_password->setActive(false);
  input_password->setContentType(engine::ui::InputContentType::Password);
  // btn_eye_check set means masked, and eye_off is the picture that goes with it; PressEye keeps
  // the same pairing.
  eye_off->setActive(btn_eye_check);
  eye_on->setActive(!btn_eye_check);
  btn_sign->onClick().add([this] { PressSignIn(); });
  btn_guest->onClick().add([this] { PressGuest(); });
  btn_us->onClick().add([this] { PressContactUs(); });
  btn_eye->onClick().add([this] { PressEye(); });
  dropdown->onValueChanged().add([this](int index) { PickAccount(index); });
  input_email->onValueChanged().add([this](const std::string&) { refreshErrors(); });
  input_password->onValueChanged().add([this](const std::string&) { refreshErrors(); });
  return true;
}

// The length is counted in bytes: "abc" fails and "abcd" passes. An empty password passes as well,
// so the range binds only once something is typed.
bool LoginPanel::PasswordAccepted(std::string_view password) {
  const int length = static_cast<int>(password.size());
  return length == 0 || (length >= kPasswordMin && length <= kPasswordMax);
}

void LoginPanel::OnOpenUI(std::vector<std::string> ems) {
  object().setActive(true);
  // Addresses a, b, c become c, b, a, so the last one bound heads the dropdown and fills the input
  // field.
  std::reverse(ems.begin(), ems.end());
  std::string joined;
  // The option list is passed as one comma-separated string; the first address gets no comma
  // before it.
  for (const std::string& e : ems) joined += (joined.empty() ? "" : ",") + e;
  GameGlobleExtansion::DropdownAddOptionList(&dropdown->object(), joined);
  // Selecting with notification would run PickAccount, which empties the password field.
  dropdown->setValueWithoutNotify(0);
  input_email->setText(ems.empty() ? std::string() : ems.front());
  // Four bound accounts still show the guest entry, five hide it.
  obj_guest->setActive(ems.size() < kGuestBelowAccounts);
  refreshErrors();
}

void LoginPanel::ClosePanel() {
  object().setActive(false);
}

bool LoginPanel::IsOpen() const {
  return object().activeSelf();
}

void LoginPanel::refreshErrors() {
  const std::string& email = input_email->text();
  const std::string& password = input_password->text();
  // An empty field raises no mark here, though PressSignIn still puts the address through IsEmail.
  error_email->setActive(!email.empty() && !foundation::GameTool::IsEmail(email));
  error_password->setActive(!password.empty() && !PasswordAccepted(password));
}

void LoginPanel::PressSignIn() {
  // One sign-in at a time: a second press while one is in flight would send a second login.
  if (signingIn_) return;
  const std::string email = input_email->text();
  const std::string password = input_password->text();
  if (!foundation::GameTool::IsEmail(email)) {
    tip(kTipBadEmail);
    return;
  }
  if (!PasswordAccepted(password)) {
    tip(kTipBadPassword);
    return;
  }
  net::HttpAPIManager* api = net::HttpAPIManager::Instance();
  if (!api) {
    failed();
    return;
  }
  // The address is joined ahead of the password before hashing, so one password gives different
  // digests under different addresses. Changing the order or the joining would change the digests
  // sent for existing accounts.
  std::shared_ptr<net::APIRequest> request = api->EmailLogin(email, foundation::GameTool::SHA1_Encrypt(email + password));
  if (!request) {
    failed();
    return;
  }
  // Set only once a request exists, because from here on just its handlers clear the flag.
  signingIn_ = true;
  wait->setActive(true);
  // The answer can arrive after the panel is destroyed; the weak reference then yields null and
  // the handlers do nothing.
  engine::WeakRef<LoginPanel> self(this);
  request->AddSuccessedHandler([self](const nlohmann::json& data) {
    LoginPanel* panel = self.get();
    if (!panel) return;
    // The lookup runs only after contains, because the const operator[] needs the key to exist.
    const nlohmann::json* token = data.is_object() && data.contains("authorization") ? &data["authorization"] : nullptr;
    if (token && token->is_string() && !token->get<std::string>().empty())
      panel->signedIn(token->get<std::string>());
    else
      panel->failed();  // a success without a token is no sign-in: say so rather than sit still
  });
  request->AddFailedHandler([self](int, const std::optional<std::string>&) {
    if (LoginPanel* panel = self.get()) panel->failed();
  });
}

void LoginPanel::signedIn(const std::string& token) {
  signingIn_ = false;
  wait->setActive(false);
  // These are read before DeleteAll because they are among the preferences it clears.
  const int serverType = data::GameData::ServerType();
  const int hotfixType = data::GameData::HotfixType();
  const std::string serverIp = data::GameData::Serverip();
  data::LocalDataTool store = data::LocalDataTool::Plain();
  const std::string deviceId = store.GetString(kDeviceIdKey);
  store.DeleteAll();
  // An empty id is not written, which leaves the key absent rather than blank.
  if (!deviceId.empty()) store.SetString(kDeviceIdKey, deviceId);
  // Stored after the wipe, which would otherwise take the new token with it, and before startApp,
  // so that the start-up runs with the token in place.
  data::GameData::SetPlayerAuth(token);
  data::GameData::SetServerType(serverType);
  data::GameData::SetHotfixType(hotfixType);
  data::GameData::SetServerip(serverIp);
  foundation::QVDebug::LogAlwaysConcat(">>>>>【Login】signed in by e-mail");
  startApp();
  ClosePanel();
}

// Also reached when no request could be made, where the flag and the wait sign are already off.
// The panel stays open for another try.
void LoginPanel::failed() {
  signingIn_ = false;
  wait->setActive(false);
  tip(kTipSignInFailed);
}

// Stores and clears nothing, so the preferences stay as they were.
void LoginPanel::PressGuest() {
  startApp();
  ClosePanel();
}

void LoginPanel::PressContactUs() {
  const net::DeviceFacts& device = net::NetServices::Get().device;
  const std::string body = device.deviceName + " " + device.operatingSystem +
                           "\r\nAppVersion:" + data::ConstantsTool::GetVersionCode() +
                           "\r\nID:" + data::GameData::UserID() + "\r\nPosition:" + "Signin";
  if (net::NetReactions* reactions = net::NetServices::Get().reactions) reactions->ContactUS("Loading1", body, 0);
}

void LoginPanel::PressEye() {
  btn_eye_check = !btn_eye_check;
  eye_off->setActive(btn_eye_check);
  eye_on->setActive(!btn_eye_check);
  input_password->setContentType(btn_eye_check ? engine::ui::InputContentType::Password
                                               : engine::ui::InputContentType::Standard);
  // Puts the input back into the password field after the press on the eye button.
  input_password->activateInputField();
}

void LoginPanel::PickAccount(int index) {
  // The typed password belonged to the address shown before, so each pick empties it, even one
  // whose index is out of range and leaves the address unchanged.
  input_password->setText("");
  const auto& options = dropdown->options();
  if (index >= 0 && static_cast<std::size_t>(index) < options.size()) input_email->setText(options[index].text);
}

}  // namespace bingo::ui
