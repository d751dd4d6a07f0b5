#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/motion/animator.h"
#include "engine/motion/keyframe_clip.h"

namespace bingo::ui {

// Plays a key-frame clip on the animator of its object.
class AnimationController : public engine::Component {
 public:
  std::shared_ptr<const engine::motion::KeyframeClip> clip;
  // The clip of the last play while it runs; released when the object is hidden.
  std::shared_ptr<const engine::motion::KeyframeClip> playableGraph;
  std::vector<std::shared_ptr<const engine::motion::KeyframeClip>> clips;

  void Play();
  void Play(std::shared_ptr<const engine::motion::KeyframeClip> src);
  // The clip's length in seconds; 0 (and nothing plays) for an index outside `clips`.
  float Play(int index);

 protected:
  void onDisable() override;

 private:
  float playClip(std::shared_ptr<const engine::motion::KeyframeClip> c);
};

}  // namespace bingo::ui
