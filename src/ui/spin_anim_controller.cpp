/*
 * Start builds a hidden player for each animation that has a curve and a duration; Play then shows
 * them all and restarts one shared clock. Each update advances the clock, sets every running
 * player's speed from its curve and stops those whose duration has passed.
 */
#include "ui/spin_anim_controller.h"

#include <algorithm>

#include "engine/world.h"

namespace bingo::ui {

// The speed found here is the base that the curve multiplies and that Stop restores.
SpinAnimPlayer::SpinAnimPlayer(engine::motion::SkeletonAnimation* graphic,
                               engine::motion::AnimationCurve curve, float totalTime)
    : spin_graphic(graphic),
      animation_curve(std::move(curve)),
      total_time(totalTime),
      oragin_scale(graphic ? graphic->timeScale() : 1.0f) {}

void SpinAnimPlayer::Play() {
  if (auto* g = spin_graphic.get()) g->show();
  isCompleted = false;
}

void SpinAnimPlayer::Stop() {
  if (auto* g = spin_graphic.get()) {
    g->setTimeScale(oragin_scale);
    g->hide();
  }
  isCompleted = true;
}

void SpinAnimController::start() {
  CreatPlayers();
  if (IsAutoPlay) Play();
}

void SpinAnimController::CreatPlayers() {
  list_player.clear();
  // The shortest list decides: 3 animations, 2 curves and 3 times give 2 players.
  const std::size_t n = std::min({arr_spine_anims.size(), arr_anim_curves.size(), arr_total_time.size()});
  for (std::size_t i = 0; i < n; ++i) {
    SpinAnimPlayer player(arr_spine_anims[i], arr_anim_curves[i], arr_total_time[i]);
    player.Stop();
    list_player.push_back(std::move(player));
  }
}

void SpinAnimController::Play() {
  if (list_player.empty()) return;
  IsPlaying = true;
  current_time = 0.0f;
  for (SpinAnimPlayer& p : list_player) p.Play();
}

void SpinAnimController::update() {
  if (!IsPlaying) return;
  current_time += world().time().deltaTime();
  IsPlaying = false;
  for (SpinAnimPlayer& p : list_player) {
    if (p.isCompleted) continue;
    if (p.total_time < current_time) {
      p.Stop();
    } else if (auto* g = p.spin_graphic.get()) {
      // At 0.5 of 2 seconds the curve is read at 0.25; a zero duration reads its end and avoids
      // the division.
      float t = p.total_time > 0.0f ? current_time / p.total_time : 1.0f;
      g->setTimeScale(p.animation_curve.evaluate(t) * p.oragin_scale);
    }
    IsPlaying = true;  // the controller stops one frame after its last player
  }
}

}  // namespace bingo::ui
