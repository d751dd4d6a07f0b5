#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/motion/ease.h"

namespace bingo::engine {
class SceneObject;
}

namespace bingo::engine::motion {

// What a clip curve drives on its object: the anchored position, the scale, the Z rotation, the
// alpha (of a canvas group when the object has one, else of its graphic) or a colour channel of
// its graphic.
enum class ClipProperty {
  PositionX,
  PositionY,
  ScaleX,
  ScaleY,
  Rotation,
  Alpha,
  ColorR,
  ColorG,
  ColorB,
  ColorA
};

struct ClipCurve {
  std::string path;  // child path from the animated object; empty for the object itself
  ClipProperty property = ClipProperty::Alpha;
  AnimationCurve curve;
};

struct KeyframeClipResult;

// A key-frame clip (format in docs/keyframe_clips.md): curves over time, sampled onto an object
// tree.
class KeyframeClip {
 public:
  static constexpr int kVersion = 1;
  static constexpr std::size_t kMaxCurves = 1000;
  static constexpr std::size_t kMaxKeys = 10000;
  static constexpr float kMaxLength = 3600.0f;

  KeyframeClip(std::string name, std::vector<ClipCurve> curves, bool loop, float length = -1.0f);
  static KeyframeClipResult parse(std::string_view json);

  const std::string& name() const { return name_; }
  // Seconds; the given length, else the time of the last key of any curve.
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<ClipCurve>& curves() const { return curves_; }

  // Sets every curve's value at time t on the tree under root; missing objects are skipped.
  void sample(SceneObject& root, float t) const;

 private:
  std::string name_;
  std::vector<ClipCurve> curves_;
  bool loop_ = false;
  float length_ = 0.0f;
};

struct KeyframeClipResult {
  std::shared_ptr<const KeyframeClip> clip;
  std::string error;
  explicit operator bool() const { return clip != nullptr; }
};

}  // namespace bingo::engine::motion
