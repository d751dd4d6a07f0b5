/*
 * Puts the overlays into chosen states and advances the world by hand, so that a picture can be
 * taken at a repeatable moment. build has to succeed before stage, which reaches the panels
 * through their static functions and instances. Each scene sets its content, runs as long as its
 * animation needs and ends with two more frames. Both calls report failure as text, and an empty
 * string means success.
 */
#include "app/overlay_show.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "ui/dialog_panel.h"
#include "ui/effect_panel.h"
#include "ui/load_panel.h"
#include "ui/static_ui_manager.h"
#include "ui/login_panel.h"
#ifdef BINGO_SERVER_PANEL
#include "ui/server_panel.h"
#endif

namespace bingo::app {

namespace {

constexpr const char* kLongText =
    "Welcome to the weekend tournament! Play three rounds before Sunday midnight to enter the prize "
    "draw. Every bingo you call adds a ticket, and a full house adds five. Winners are announced in "
    "the lobby on Monday and prizes reach your balance within a day.";

}  // namespace

// The names have to match the branches in stage; server-choice is in both only when
// BINGO_SERVER_PANEL is defined.
const std::vector<std::string>& OverlayShow::SceneNames() {
  static const std::vector<std::string> names = {
      "dialog-short", "dialog-long", "lost-connection", "load-0.1", "load-0.5", "load-0.9", "tip", "reward-flight",
      "login",
#ifdef BINGO_SERVER_PANEL
      "server-choice",
#endif
  };
  return names;
}

// library_ is given sprites_, which works because the header declares sprites_ first: members are
// built in that order and destroyed in reverse.
OverlayShow::OverlayShow(engine::World& world, engine::ui::ContentReader read)
    : world_(world), library_(sprites_, std::move(read)) {}

OverlayShow::~OverlayShow() = default;

std::string OverlayShow::build(std::string_view backdrop) {
  // The backdrop is optional and gets its own canvas, made before the overlays are created.
  if (!backdrop.empty()) {
    engine::ui::ScreenLoadResult loaded = library_.load(backdrop);
    if (!loaded) return std::string(backdrop) + ": " + loaded.error;
    engine::SceneObject* canvas = world_.createObject("MainCanvas");
    canvas->addComponent<engine::ui::RectTransform>();
    canvas->addComponent<engine::ui::Canvas>();
    if (!library_.instantiate(*loaded.description, world_, canvas)) return std::string(backdrop) + ": cannot be built";
  }
  return ui::StaticUIManager::Create(world_, library_);
}

void OverlayShow::run(float seconds, float frameSeconds) {
  // Ticks until the summed time reaches seconds, rounding up to whole frames: 0.5 s at 0.125 s a
  // frame is 4 ticks. frameSeconds must be above zero, or t never grows.
  for (float t = 0.0f; t < seconds; t += frameSeconds) world_.tick(frameSeconds);
}

std::string OverlayShow::stage(std::string_view scene, float frameSeconds) {
  run(2 * frameSeconds, frameSeconds);  // the overlays' start steps
  if (scene == "dialog-short") {
    // The loading bar is closed first so that it does not cover the dialog; most other scenes do
    // the same.
    ui::LoadPanel::CloseLoadPanel();
    ui::DialogPanel::SetContent("You won 500 coins!", "Congratulations", "Collect");
    ui::DialogPanel::OpenPanel(true, true);
  } else if (scene == "dialog-long") {
    ui::LoadPanel::CloseLoadPanel();
    ui::DialogPanel::SetContent(kLongText, "Weekend tournament", "");
    ui::DialogPanel::OpenPanel(true, true);
  } else if (scene == "lost-connection") {
    ui::DialogPanel::LostConnect();
  } else if (scene.starts_with("load-")) {
    // Only three exact names are known; another "load-" name gets -1 and is refused on the next
    // line.
    const float target = scene == "load-0.1" ? 0.1f : scene == "load-0.5" ? 0.5f : scene == "load-0.9" ? 0.9f : -1;
    if (target < 0) return "unknown scene '" + std::string(scene) + "'";
    ui::LoadPanel::ChangeProgress(target, {}, false);
    // The waiting time grows with the target, so 0.9 runs nine times as long as 0.1, plus a fixed
    // 0.2 s for the bar to settle.
    run(target / ui::LoadPanel::kSpeed + 0.2f, frameSeconds);
  } else if (scene == "tip") {
    ui::LoadPanel::CloseLoadPanel();
    ui::EffectPanel::ShowTips("Daily bonus collected: +500 coins", 2.0f);
    // The tip is asked to stay for 2 s, so half a second in it is still up.
    run(0.5f, frameSeconds);
  } else if (scene == "reward-flight") {
    ui::LoadPanel::CloseLoadPanel();
    ui::EffectPanel* effect = ui::EffectPanel::Instance();
    effect->txt_money->setText("1,240");
    effect->txt_chips->setText("12,450");
    effect->PlayRewardListFlyEffect(R"({"1": 20, "2": 1500, "21": 2})", nullptr, nullptr, nullptr);
    // Stops after 0.75 s to catch the rewards on their way; a much longer run would show only the
    // end.
    run(0.75f, frameSeconds);
  } else if (scene == "login") {
    ui::LoadPanel::CloseLoadPanel();
    ui::LoginPanel* login = ui::LoginPanel::Instance();
    login->OnOpenUI({"player@example.com", "ana.lima@example.com"});
    login->input_password->setText("secret1");
#ifdef BINGO_SERVER_PANEL
  } else if (scene == "server-choice") {
    ui::LoadPanel::CloseLoadPanel();
    ui::ServerPanel* choice = ui::ServerPanel::Instance();
    choice->OnOpenUI(nullptr);
    choice->inputip->setText("127.0.0.1:8780");
#endif
  } else {
    return "unknown scene '" + std::string(scene) + "'";
  }
  // Gives the changes made above two frames to reach the layout before the picture.
  run(2 * frameSeconds, frameSeconds);
  return {};
}

}  // namespace bingo::app
