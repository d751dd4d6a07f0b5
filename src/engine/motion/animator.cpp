/*
 * Moves one clip at a time over its object's tree. Starting a clip puts the time at 0 and applies
 * the first pose at once; each update then adds the scaled frame time and samples the clip there.
 * Setting an integer parameter can also start a clip, through rules that name one in the clip
 * list.
 */
#include "engine/motion/animator.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace bingo::engine::motion {

void Animator::addClip(std::shared_ptr<const KeyframeClip> clip) {
  if (clip) clips_.push_back(std::move(clip));
}

const KeyframeClip* Animator::findClip(std::string_view name) const {
  for (const auto& c : clips_) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

float Animator::clipLength(std::string_view name) const {
  const KeyframeClip* c = findClip(name);
  return c ? c->length() : 0.0f;
}

float Animator::play(std::shared_ptr<const KeyframeClip> clip) {
  if (!clip) return 0.0f;
  playing_ = std::move(clip);
  time_ = 0.0f;
  playing_->sample(object(), 0.0f);
  return playing_->length();
}

float Animator::play(std::string_view name) {
  for (const auto& c : clips_) {
    if (c->name() == name) return play(c);
  }
  return 0.0f;
}

float Animator::play(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= clips_.size()) return 0.0f;
  return play(clips_[static_cast<std::size_t>(index)]);
}

void Animator::stop() {
  playing_ = nullptr;
  time_ = 0.0f;
}

// Acts only on a change: setting the same value again returns early, so a running clip is not
// restarted. The first set of a parameter counts as a change even when it is 0, and only the first
// matching rule plays.
void Animator::setInteger(std::string_view parameter, int value) {
  bool found = false;
  for (auto& [name, v] : parameters_) {
    if (name != parameter) continue;
    found = true;
    if (v == value) return;
    v = value;
  }
  if (!found) parameters_.emplace_back(std::string(parameter), value);
  for (const Rule& r : rules_) {
    if (r.parameter == parameter && r.value == value) {
      play(r.clip);
      return;
    }
  }
}

int Animator::getInteger(std::string_view parameter) const {
  for (const auto& [name, v] : parameters_) {
    if (name == parameter) return v;
  }
  return 0;
}

void Animator::update() {
  advance(world().time().deltaTime());
}

void Animator::advance(float dt) {
  if (!playing_ || !(dt > 0.0f)) return;
  // Holds its own reference, so the clip outlives the sampling even if playing_ changes meanwhile.
  std::shared_ptr<const KeyframeClip> clip = playing_;
  time_ += dt;
  const float length = clip->length();
  if (clip->loop() && length > 0.0f) {
    // With length 2, time 4.5 samples at 0.5.
    clip->sample(object(), std::fmod(time_, length));
  } else if (time_ >= length) {
    clip->sample(object(), length);
    playing_ = nullptr;
  } else {
    clip->sample(object(), time_);
  }
}

}  // namespace bingo::engine::motion
