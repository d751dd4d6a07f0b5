#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/motion/skeleton_data.h"
#include "engine/ui/sprite_store.h"

namespace bingo::host {

// Pictures and skeleton animations a screen hands to its scripts: lists filled in the screen
// description, read by the scripts (which pick, say, a cell's icon from them).
class SpriteManager : public engine::Component {
 public:
  std::vector<std::shared_ptr<const engine::ui::Sprite>> sprites;
  std::vector<std::shared_ptr<const engine::motion::SkeletonData>> sdas;
  std::vector<std::shared_ptr<const engine::motion::SkeletonData>> spis;
};

// Makes SpriteManager known to screen descriptions: `sprites` a sprite list, `sdas` and `spis`
// lists of skeleton names (as loaded into the motion assets; an unknown name is an error).
void registerSpriteManagerKind();

}  // namespace bingo::host
