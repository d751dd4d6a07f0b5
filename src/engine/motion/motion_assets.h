#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/motion/keyframe_clip.h"
#include "engine/motion/skeleton_data.h"

namespace bingo::engine::motion {

// The skeleton data and key-frame clips that screen descriptions name, by name: loaded by the
// app (or a test) before the descriptions that use them are instantiated.
class MotionAssets {
 public:
  static void addSkeleton(std::shared_ptr<const SkeletonData> data);
  static std::shared_ptr<const SkeletonData> skeleton(std::string_view name);
  static void addClip(std::shared_ptr<const KeyframeClip> clip);
  static std::shared_ptr<const KeyframeClip> clip(std::string_view name);
  static void clear();
};

// Makes SkeletonAnimation and Animator known to screen descriptions.
void registerMotionKinds();

}  // namespace bingo::engine::motion
