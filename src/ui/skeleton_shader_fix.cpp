/*
 * Keeps one process-wide reset function and applies it to the skeletons found by a recursive walk.
 */
#include "ui/skeleton_shader_fix.h"

#include "engine/scene_object.h"

namespace bingo::ui {

namespace {
SkeletonShaderFix::ShaderReset& shaderReset() {
  static SkeletonShaderFix::ShaderReset reset;
  return reset;
}
}  // namespace

void SkeletonShaderFix::SetShaderReset(ShaderReset reset) {
  shaderReset() = std::move(reset);
}

void SkeletonShaderFix::ForEachAllNote(engine::SceneObject& root) {
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    engine::SceneObject& child = *root.child(i);
    if (auto* skeleton = child.getComponent<engine::motion::SkeletonAnimation>()) {
      // Calling an empty std::function would throw, so without a reset the walk changes nothing.
      if (const auto& reset = shaderReset()) reset(*skeleton);
    }
    ForEachAllNote(child);
  }
}

}  // namespace bingo::ui
