#pragma once

#include <functional>
#include <string_view>

#include "engine/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "host/lua_function.h"

namespace bingo::ui {

// The app's one message dialog, above every script panel: a body, an optional title, the
// confirm button and an optional close button, each press running a compiled action and a
// script function. It also carries the lost-connection dialog and its reconnect step.
class DialogPanel final : public engine::Component {
 public:
  // A body shorter than this many characters is centred; longer ones read left-aligned.
  static constexpr int kCentredBelow = 40;
  static constexpr float kReconnectLockSeconds = 1.5f;
  static constexpr const char* kDefaultButton = "OK";
  static constexpr const char* kLostText = "Lost connection, please try to reconnect";
  static constexpr const char* kLostTitle = "Lost connection";
  static constexpr const char* kLostButton = "Reconnect";

  engine::ui::Text* txt_title = nullptr;
  engine::ui::Text* txt_des = nullptr;
  engine::ui::Text* txt_btn = nullptr;
  engine::ui::Button* btn_close = nullptr;
  engine::ui::Button* btn_confirm = nullptr;
  std::function<void()> btn_close_callback;
  host::LuaFunction btn_close_luacallback;
  std::function<void()> btn_confirm_callback;
  host::LuaFunction btn_confirm_luacallback;
  bool is_auto_close = true;

  // The dialog held by the overlay holder; null before it is built.
  static DialogPanel* Instance();

  // The widgets under the dialog's object ("window/txt_title", ...) and the button presses.
  // False when one is missing; the dialog is hidden either way.
  bool Bind();

  // A new dialog: the texts, and no action of an earlier dialog left set.
  static void SetContent(std::string_view des, std::string_view title = {}, std::string_view txt_btn = {});
  // Setting one kind of action clears the other kind.
  static void OnConfirm(std::function<void()> action);
  static void OnConfirm(host::LuaFunction func);
  static void OnClose(std::function<void()> action);
  static void OnClose(host::LuaFunction func);
  static void OpenPanel(bool is_show_close, bool is_auto_close);
  // Hides the dialog; no action runs.
  static void OnClose();
  static bool IsOpen();
  static void LostConnect();
  static void Reconnect();

  // What the buttons do when pressed (also the back key's and the tests' way in).
  void PressConfirm();
  void PressClose();

 private:
  void clearActions();
};

}  // namespace bingo::ui
