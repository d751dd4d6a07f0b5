/*
 * Registers SpriteManager as a component kind whose lists can be filled from text. Sprites use the
 * builder's own list property, while both skeleton lists share one helper that turns names into
 * loaded skeletons and back.
 */
#include "host/sprite_manager.h"

#include "engine/motion/kind_builder.h"
#include "engine/motion/motion_assets.h"

namespace bingo::host {

namespace {

using engine::motion::MotionAssets;
using engine::motion::SkeletonData;
using SkeletonList = std::vector<std::shared_ptr<const SkeletonData>>;

void skeletonList(engine::motion::KindBuilder<SpriteManager>& kind, const char* name,
                  SkeletonList SpriteManager::*field) {
  auto& p = kind.custom(name, engine::ui::PropertyType::TextList);
  p.get = [field](engine::Component& c) {
    std::vector<std::string> out;
    // An empty entry is written as an empty name, so the others keep their positions.
    for (const auto& data : static_cast<SpriteManager&>(c).*field) out.push_back(data ? data->name() : "");
    return engine::ui::PropertyValue(std::move(out));
  };
  // Replaces the whole list. Skeletons are looked up at this moment, so they must be loaded first.
  p.set = [field](engine::Component& c, const engine::ui::PropertyValue& v) {
    auto& out = static_cast<SpriteManager&>(c).*field;
    out.clear();
    for (const std::string& n : std::get<std::vector<std::string>>(v))
      out.push_back(MotionAssets::skeleton(n));
  };
  // Reports the first unknown name; an empty answer means the list is accepted.
  p.check = [](const engine::ui::PropertyValue& v) {
    for (const std::string& n : std::get<std::vector<std::string>>(v)) {
      if (!MotionAssets::skeleton(n)) return "unknown skeleton '" + n + "'";
    }
    return std::string();
  };
}

}  // namespace

void registerSpriteManagerKind() {
  engine::motion::KindBuilder<SpriteManager> kind("SpriteManager");
  kind.sprites("sprites", &SpriteManager::sprites);
  skeletonList(kind, "sdas", &SpriteManager::sdas);
  skeletonList(kind, "spis", &SpriteManager::spis);
  kind.registerKind();
}

}  // namespace bingo::host
