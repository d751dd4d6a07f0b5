/*
 * Starts key-frame clips on the object's animator, adding one when absent, and remembers the last
 * clip so that disabling the object stops that clip and lets go of it.
 */
#include "ui/animation_controller.h"

#include "engine/scene_object.h"

namespace bingo::ui {

float AnimationController::playClip(std::shared_ptr<const engine::motion::KeyframeClip> c) {
  object().setActive(true);
  auto* animator = object().getComponent<engine::motion::Animator>();
  if (!animator) animator = object().addComponent<engine::motion::Animator>();
  playableGraph = c;
  return animator->play(std::move(c));
}

void AnimationController::Play() {
  playClip(clip);
}

void AnimationController::Play(std::shared_ptr<const engine::motion::KeyframeClip> src) {
  playClip(std::move(src));
}

float AnimationController::Play(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) return 0.0f;
  return playClip(clips[static_cast<std::size_t>(index)]);
}

void AnimationController::onDisable() {
  if (!playableGraph) return;
  auto* animator = object().getComponent<engine::motion::Animator>();
  // The animator may have been given another clip since; comparing its current clip with the
  // remembered one leaves that other playback running.
  if (animator && animator->current() == playableGraph.get()) animator->stop();
  playableGraph = nullptr;
}

}  // namespace bingo::ui
