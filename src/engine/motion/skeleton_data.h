#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bingo::engine::motion {

struct SkeletonEventData {
  std::string name;
  float time = 0.0f;  // seconds from the animation's start
};

// One named animation of a skeleton: its length, its events, and the flipbook of sprites that
// draws it (shown in equal parts of the duration).
struct SkeletonAnimationData {
  std::string name;
  float duration = 0.0f;
  std::vector<std::string> frames;
  std::vector<SkeletonEventData> events;  // by time

  // The sprite shown at a time within the animation (clamped to it); empty without frames.
  const std::string& frameAt(float time) const;
};

struct SkeletonDataResult;

// A skeleton data file (format in docs/skeleton_data.md).
class SkeletonData {
 public:
  static constexpr int kVersion = 1;
  static constexpr std::size_t kMaxAnimations = 1000;
  static constexpr std::size_t kMaxEntries = 10000;  // frames or events of one animation
  static constexpr float kMaxDuration = 3600.0f;

  // Checks the text; the error names the path of the bad member ("animations[2].duration: ...").
  static SkeletonDataResult parse(std::string name, std::string_view json);

  const std::string& name() const { return name_; }
  const std::vector<SkeletonAnimationData>& animations() const { return animations_; }
  const SkeletonAnimationData* findAnimation(std::string_view name) const;

 private:
  std::string name_;
  std::vector<SkeletonAnimationData> animations_;
};

struct SkeletonDataResult {
  std::shared_ptr<const SkeletonData> data;
  std::string error;
  explicit operator bool() const { return data != nullptr; }
};

}  // namespace bingo::engine::motion
