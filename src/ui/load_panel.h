#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/task.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace bingo::ui {

// The loading overlay: a bar that moves at a fifth of its length per second towards the value
// asked for, with its percentage, and the hand-over to the scripts' login once a bar that
// ends the loading has arrived.
class LoadPanel final : public engine::Component {
 public:
  static constexpr float kSpeed = 0.2f;  // of the bar's length per second
  static constexpr float kLoginDelay = 1.0f;
  static constexpr const char* kContactPosition = "Loading";

  static inline engine::TaskHandle progressTask;
  float tempProgress = 0.0f;
  engine::SceneObject* loadingPanel = nullptr;
  engine::SceneObject* processPanel = nullptr;
  engine::ui::Image* progressImg = nullptr;
  engine::ui::Text* txt_log = nullptr;
  engine::SceneObject* log = nullptr;
  engine::ui::Button* btn_contact = nullptr;

  static LoadPanel* Instance();

  // The widgets under the overlay's object ("loading", "loading/process/img_progress", ...);
  // false when one is missing.
  bool Bind();

  // `log` is not shown; the bar's own percentage is.
  static void ChangeProgress(float maxProgress, std::string_view log, bool isOver);
  static void ResetProgressLogin();
  static void OpenLoadPanel();
  static void CloseLoadPanel();
  static bool IsLoadPanelOpen();
  // The scripts' login is done: the overlay goes and the common backend hears of the login.
  static void LoginFinish();
  // The scripts' guest login without a stored token, else their token login.
  void StartLogin();

  // The bar's percentage text: 0.456 reads "46%".
  static std::string PercentText(float fill);

 protected:
  void start() override;

 private:
  engine::Task ProgressTask(float maxProgress, bool isOver);
  void refresh();
};

}  // namespace bingo::ui
