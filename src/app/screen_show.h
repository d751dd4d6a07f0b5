#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/screen_description.h"
#include "engine/ui/sprite_store.h"
#include "engine/ui/text.h"
#include "engine/weak_ref.h"

namespace bingo::engine {
class World;
class SceneObject;
struct InputEvent;
}  // namespace bingo::engine

namespace bingo::app {

// A screen description shown in a world, for the window and for screenshots: its sprites, the
// DejaVu fonts as the current text metrics, the motion data under content/motion, pointer and
// keyboard input, and the showcase's wiring — each button, toggle, dropdown and input field
// reports what it did in the text named "txt_status" (when the screen has one) and clicks play
// "sounds/click.wav"; key-frame animators play their first clip; Escape ends a text edit.
class ScreenShow {
 public:
  static constexpr const char* kDefaultScreen = "screens/lobby.screen.json";

  ScreenShow(engine::World& world, std::filesystem::path contentDir);
  ~ScreenShow();
  ScreenShow(const ScreenShow&) = delete;
  ScreenShow& operator=(const ScreenShow&) = delete;

  // Loads and builds a description (under a full-screen canvas unless its root has one). An
  // error text naming what is wrong, empty on success.
  std::string open(std::string_view screenName);

  engine::SceneObject* root() const { return root_; }
  engine::ui::SpriteStore& sprites() { return sprites_; }
  const engine::sdl::TtfFontMetrics& fonts() const { return fonts_; }
  engine::ui::PointerInput& input() { return input_; }
  const std::string& status() const { return status_; }

 private:
  void handle(const engine::InputEvent& event);
  void wire(engine::SceneObject& object);
  void report(std::string text);
  std::string loadMotion();

  engine::World& world_;
  std::filesystem::path contentDir_;
  engine::ui::SpriteStore sprites_;
  engine::ui::ScreenLibrary library_;
  engine::sdl::TtfFontMetrics fonts_;
  engine::ui::PointerInput input_;
  engine::SceneObject* root_ = nullptr;
  engine::WeakRef<engine::ui::Text> statusText_;
  std::string status_;
};

}  // namespace bingo::app
