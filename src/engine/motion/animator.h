#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/motion/keyframe_clip.h"

namespace bingo::engine::motion {

// Plays key-frame clips on its object's tree, one at a time, on scaled frame time. A clip that
// does not loop stops on its last pose. Integer parameters choose clips: a rule plays its clip
// when its parameter is set to its value.
class Animator : public Component {
 public:
  struct Rule {
    std::string parameter;
    int value = 0;
    std::string clip;
  };

  void setClips(std::vector<std::shared_ptr<const KeyframeClip>> clips) { clips_ = std::move(clips); }
  void addClip(std::shared_ptr<const KeyframeClip> clip);
  const std::vector<std::shared_ptr<const KeyframeClip>>& clips() const { return clips_; }
  const KeyframeClip* findClip(std::string_view name) const;
  // Seconds; 0 for a clip it does not have.
  float clipLength(std::string_view name) const;

  // Each gives the clip's length, or 0 when there is no such clip (nothing plays then).
  float play(std::shared_ptr<const KeyframeClip> clip);
  float play(std::string_view name);
  float play(int index);
  void stop();
  bool playing() const { return playing_ != nullptr; }
  const KeyframeClip* current() const { return playing_.get(); }
  float time() const { return time_; }

  void addRule(Rule rule) { rules_.push_back(std::move(rule)); }
  void setInteger(std::string_view parameter, int value);
  int getInteger(std::string_view parameter) const;
  const std::vector<Rule>& rules() const { return rules_; }

  // One step of playback (the frame step calls it with the scaled frame time).
  void advance(float dt);

 protected:
  void update() override;

 private:
  std::vector<std::shared_ptr<const KeyframeClip>> clips_;
  std::vector<Rule> rules_;
  std::vector<std::pair<std::string, int>> parameters_;
  std::shared_ptr<const KeyframeClip> playing_;
  float time_ = 0.0f;
};

}  // namespace bingo::engine::motion
