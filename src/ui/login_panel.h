#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"

namespace bingo::ui {

// The e-mail sign-in shown at start-up when the device has no token but the server knows
// accounts bound to it: pick or type an address, enter the password and sign in, continue as a
// guest, or contact support. Only the password's hash with the address leaves the device.
class LoginPanel final : public engine::Component {
 public:
  // With this many bound accounts or more there is no guest entry.
  static constexpr std::size_t kGuestBelowAccounts = 5;
  static constexpr int kPasswordMin = 4;
  static constexpr int kPasswordMax = 12;
  static constexpr const char* kTipBadEmail = "Incorrect format";
  static constexpr const char* kTipBadPassword = "Invalid password";
  static constexpr const char* kTipSignInFailed = "Email or password error";
  // What the sign-in keeps of the preferences it clears: the device's identity (and with it its
  // bound accounts); the token and the debug server choices are written back.
  static constexpr const char* kDeviceIdKey = "DeviveUDID";

  engine::ui::InputField* input_email = nullptr;
  engine::ui::InputField* input_password = nullptr;
  engine::SceneObject* eye_on = nullptr;
  engine::SceneObject* eye_off = nullptr;
  engine::SceneObject* error_email = nullptr;
  engine::SceneObject* error_password = nullptr;
  engine::SceneObject* wait = nullptr;
  engine::SceneObject* obj_guest = nullptr;
  engine::ui::Button* btn_sign = nullptr;
  engine::ui::Button* btn_guest = nullptr;
  engine::ui::Button* btn_us = nullptr;
  engine::ui::Button* btn_eye = nullptr;
  engine::ui::Dropdown* dropdown = nullptr;
  bool btn_eye_check = true;  // the password is masked

  // The panel held by the overlay holder; null before it is built.
  static LoginPanel* Instance();

  // Finds the widgets under the panel's object and connects them; the panel is hidden. False
  // when one is missing.
  bool Bind();

  // Shows the panel with the addresses bound to the device (the last bound comes first).
  void OnOpenUI(std::vector<std::string> ems);
  void ClosePanel();
  bool IsOpen() const;
  bool SigningIn() const { return signingIn_; }

  // The local rules.
  static bool PasswordAccepted(std::string_view password);

  // What the buttons do (also the tests' way in).
  void PressSignIn();
  void PressGuest();
  void PressContactUs();
  void PressEye();
  void PickAccount(int index);

 private:
  void refreshErrors();
  void signedIn(const std::string& token);
  void failed();

  bool signingIn_ = false;
};

}  // namespace bingo::ui
