#pragma once

#include <string>

#include "engine/scene_object.h"
#include "engine/ui/screen_description.h"
#include "engine/world.h"
#include "foundation/singleton.h"

namespace bingo::ui {

class LoadPanel;
class DialogPanel;
class EffectPanel;
class LoginPanel;
class ServerPanel;

// Holds the overlays that are present for the whole life of the app, above every script panel:
// the loading bar, the message dialog and the tips and reward flights, with the places of the
// two start-up screens (the server choice and the login).
class StaticUIManager final : public foundation::Singleton<StaticUIManager> {
 public:
  // The root object and its canvas, drawn above the script panels' canvas.
  static constexpr const char* kRootName = "StaticUI";
  static constexpr int kSortingOrder = 100;
  // The overlays' screen templates, bottom to top, as the content folder names them (their
  // bundle holds them without the "screens/" folder).
  static constexpr const char* kBundle = "staticui/staticui.vbund";
  static constexpr const char* kLoadTemplate = "screens/LoadPanel.screen.json";
  static constexpr const char* kEffectTemplate = "screens/EffectPanel.screen.json";
  static constexpr const char* kDialogTemplate = "screens/DialogPanel.screen.json";
  static constexpr const char* kLoginTemplate = "screens/LoginPanel.screen.json";
  static constexpr const char* kServerTemplate = "screens/ServerPanel.screen.json";

  LoadPanel* panel_load = nullptr;
  DialogPanel* panel_dialog = nullptr;
  EffectPanel* panel_effect = nullptr;
  // The start-up screens, under the tips and the dialog; the server choice only in debug builds.
  ServerPanel* panel_server = nullptr;
  LoginPanel* panel_login = nullptr;

  StaticUIManager() : Singleton(true) {}

  // Builds the overlay holder in `world` from the templates that `library` reads: a persistent
  // canvas "StaticUI" with, bottom to top, the loading bar, the server choice (debug builds), the
  // login, the effect overlay and the dialog. The error names the template that is missing or
  // wrong; nothing is left built then.
  static std::string Create(engine::World& world, engine::ui::ScreenLibrary& library);

 protected:
  void onDestroy() override;
};

}  // namespace bingo::ui
