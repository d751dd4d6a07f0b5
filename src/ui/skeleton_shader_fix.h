#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/motion/skeleton_animation.h"

namespace bingo::engine {
class SceneObject;
}

namespace bingo::ui {

// Walks a hierarchy and has the device bridge reset the shader of every skeleton in it (a
// fix-up some devices need after a bundle loads; nothing to do where the bridge has none).
class SkeletonShaderFix : public engine::Component {
 public:
  using ShaderReset = std::function<void(engine::motion::SkeletonAnimation&)>;
  // The device bridge's reset; none by default.
  static void SetShaderReset(ShaderReset reset);

  // Depth first over the descendants of `root` (not `root` itself): each one that carries a
  // skeleton is reset, then its own descendants are visited.
  static void ForEachAllNote(engine::SceneObject& root);
};

}  // namespace bingo::ui
