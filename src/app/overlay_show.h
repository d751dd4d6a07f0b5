#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/content_reader.h"
#include "engine/ui/screen_description.h"
#include "engine/ui/sprite_store.h"

namespace bingo::engine {
class World;
}

namespace bingo::app {

// The always-present overlays built in a world from their screen templates (read from the
// content folder or from their bundle), above an optional backdrop screen, and the scenes the
// screenshots show: a short and a long dialog, the lost-connection dialog, the loading bar at
// 0.1, 0.5 and 0.9, a tip and a reward list in mid-air.
class OverlayShow {
 public:
  static const std::vector<std::string>& SceneNames();

  OverlayShow(engine::World& world, engine::ui::ContentReader read);
  ~OverlayShow();
  OverlayShow(const OverlayShow&) = delete;
  OverlayShow& operator=(const OverlayShow&) = delete;

  // Builds the overlays (and the backdrop, when named). An error text, empty on success.
  std::string build(std::string_view backdrop = {});
  // Sets up a scene and runs the world's frames until its picture is due. An error text for an
  // unknown scene.
  std::string stage(std::string_view scene, float frameSeconds);

  engine::ui::SpriteStore& sprites() { return sprites_; }

 private:
  void run(float seconds, float frameSeconds);

  engine::World& world_;
  engine::ui::SpriteStore sprites_;
  engine::ui::ScreenLibrary library_;
};

}  // namespace bingo::app
