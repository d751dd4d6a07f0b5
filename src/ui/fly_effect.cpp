/*
 * Flies the object straight to endPos and then calls back. Init places it at the start and stores
 * the callback; Play builds the tween from wherever the object then stands.
 */
#include "ui/fly_effect.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using namespace engine::motion;

// Must read the position before Init moves the object, as this is the default destination.
void FlyEffect::awake() {
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) endPos = rect->worldPosition();
}

void FlyEffect::Init(engine::ui::Vec2 begin, std::function<void()> callback) {
  beginPos = begin;
  completeCallback = std::move(callback);
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) rect->setWorldPosition(begin);
}

void FlyEffect::Init(engine::ui::Vec2 begin, engine::ui::Vec2 end, std::function<void()> callback) {
  // Replaces the placed destination for good, so a later Init without an end flies here too.
  endPos = end;
  Init(begin, std::move(callback));
}

void FlyEffect::Play() {
  killTween(*this, sequence);
  auto* rect = object().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  sequence =
      effectSequence(*this).append(moveWorld(rect, endPos, fly_time).ease(fly_curve)).appendCallback([this] {
        invokeCopy(completeCallback);
      });
}

void FlyEffect::Kill() {
  killTween(*this, sequence);
}

}  // namespace bingo::ui
