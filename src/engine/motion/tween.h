#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/motion/ease.h"
#include "engine/ui/geometry.h"
#include "engine/weak_ref.h"
#include "engine/world.h"

namespace bingo::engine::ui {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace bingo::engine::ui

namespace bingo::engine::motion {

// What a tween drives. Positions and scales are those of a RectTransform; alphas those of a
// canvas group or a graphic (image, text); Float is any value behind a getter and a setter.
enum class TweenProperty {
  WorldPosition,
  AnchoredPosition,
  LocalPosition,
  LocalPositionX,
  WorldPositionY,
  AnchoredPositionY,
  Scale,
  ScaleY,
  RotationZ,
  GroupAlpha,
  GraphicAlpha,
  GraphicColor,
  Float,
};

struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

// One tween of one property to an end value. The start value is read when the tween starts;
// a relative end is fixed by the caller when it builds the tween.
struct TweenSpec {
  TweenProperty property = TweenProperty::Float;
  WeakRef<Component> target;
  TweenValue end;
  float duration = 0.0f;
  Easing easing;
  std::function<float()> get;      // Float only
  std::function<void(float)> set;  // Float only

  TweenSpec& ease(Easing e) {
    easing = std::move(e);
    return *this;
  }
};

// Specs for each property. The rotation is reached the long way when asked (-360 is a full turn).
TweenSpec moveWorld(ui::RectTransform* rect, ui::Vec2 to, float duration);
TweenSpec moveWorldY(ui::RectTransform* rect, float y, float duration);
TweenSpec moveAnchored(ui::RectTransform* rect, ui::Vec2 to, float duration);
TweenSpec moveAnchoredY(ui::RectTransform* rect, float y, float duration);
TweenSpec moveLocal(ui::RectTransform* rect, ui::Vec2 to, float duration);
TweenSpec moveLocalX(ui::RectTransform* rect, float x, float duration);
TweenSpec scaleTo(ui::RectTransform* rect, float scale, float duration);
TweenSpec scaleYTo(ui::RectTransform* rect, float y, float duration);
TweenSpec rotateTo(ui::RectTransform* rect, float degrees, float duration);
TweenSpec fade(ui::CanvasGroup* group, float alpha, float duration);
TweenSpec fade(ui::Graphic* graphic, float alpha, float duration);
TweenSpec colorTo(ui::Graphic* graphic, ui::Color color, float duration);
TweenSpec floatTo(std::function<float()> get, std::function<void(float)> set, float end, float duration);

// Generation-checked: a handle to a tween that ended, was killed or whose slot was reused reads
// as inactive, and every call on it is a no-op.
struct TweenHandle {
  std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t generation = 0;
  bool valid() const { return index != std::numeric_limits<std::uint32_t>::max(); }
};

class TweenManager;

// Builds a sequence that runs from the frame it was made in. Steps are placed on its timeline:
// append puts a step at the current end, insert at a given time. A finished or killed sequence
// ignores further building.
class Sequence {
 public:
  Sequence() = default;
  Sequence& append(TweenSpec tweenSpec);
  Sequence& appendInterval(float seconds);
  Sequence& appendCallback(std::function<void()> callback);
  Sequence& insert(float at, TweenSpec tweenSpec);
  Sequence& insertCallback(float at, std::function<void()> callback);
  // Waited once, before the first pass.
  Sequence& setDelay(float seconds);
  // Passes in all: -1 forever (each pass restarts from the first step); 0 or 1 once.
  Sequence& setLoops(int loops);
  Sequence& setUnscaled(bool unscaled);
  Sequence& onComplete(std::function<void()> callback);
  // Killed, without any callback, once this component is destroyed or being destroyed.
  Sequence& guardedBy(Component* guard);

  TweenHandle handle() const { return handle_; }
  operator TweenHandle() const { return handle_; }  // NOLINT(google-explicit-constructor)

 private:
  friend class TweenManager;
  Sequence(TweenManager* manager, TweenHandle handle) : manager_(manager), handle_(handle) {}
  TweenManager* manager_ = nullptr;
  TweenHandle handle_;
};

// Every running tween and sequence of a world, advanced in the world's tween step by scaled or
// unscaled frame time. Callbacks may start and kill tweens: tweens started in a step wait for
// the next one, and a killed tween runs no further step or callback. No callback ever runs once
// a target or the guard of its sequence has been destroyed. Slots and their step lists are
// reused, so starting and killing tweens allocates nothing once the pool has grown.
class TweenManager : public FrameStep {
 public:
  static constexpr int kForever = -1;

  // The world's manager, installed in its tween step on first use.
  static TweenManager& of(World& world);

  // A new empty sequence; owner is the key kill-by-owner uses (an object or a component).
  Sequence sequence(const void* owner);
  // A sequence of one tween, owned by the target's object and guarded by the target.
  Sequence tween(TweenSpec tweenSpec);
  // Runs callback after delay seconds (scaled or unscaled); delay <= 0 runs it in the next step.
  // Owned by the guard's object and stopped, without the call, when the guard is destroyed.
  Sequence delayedCall(float delay, std::function<void()> callback, Component* guard, bool unscaled);

  bool isActive(TweenHandle handle) const;
  // Stops where it is, without completion.
  void kill(TweenHandle handle);
  // Jumps to the end of the last pass (the current one when looping forever): end values set,
  // step callbacks not yet run and the completion called.
  void complete(TweenHandle handle);
  // Kills every sequence with this owner; gives how many.
  int killOwnedBy(const void* owner);
  std::size_t activeCount() const { return active_; }

  void step(float scaledDt, float unscaledDt) override;

 private:
  friend class Sequence;

  enum class ItemKind : std::uint8_t { Tween, Interval, Callback };

  struct Item {
    ItemKind kind = ItemKind::Interval;
    bool fromRead = false;  // the start value is read once, at the first start
    bool done = false;      // in the current pass
    float start = 0.0f;
    TweenSpec tweenSpec;  // Tween: the property; Interval: its duration alone
    TweenValue from;
    std::function<void()> callback;
  };

  struct Slot {
    std::vector<Item> items;
    std::function<void()> onComplete;
    const void* owner = nullptr;
    WeakRef<Component> guard;
    bool hasGuard = false;
    float delayLeft = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    int passesDone = 0;
    std::uint32_t generation = 0;
    std::uint64_t bornInStep = 0;
    bool live = false;
    bool stepped = false;
    bool unscaled = false;
  };

  Slot* building(TweenHandle handle);
  const Slot* liveSlot(TweenHandle handle) const;
  void addItem(TweenHandle handle, float at, Item item, bool extendsEnd);
  bool guardsAlive(const Slot& slot) const;
  void release(std::uint32_t index);
  // Advances one sequence; false when it ended (completed, killed, or its guard died).
  void advance(std::uint32_t index, float dt, bool toEnd);
  // Runs the steps of the current pass up to time t; false when the sequence stopped meanwhile.
  bool runPass(std::uint32_t index, std::uint32_t generation, float t);
  bool runFloatTween(std::uint32_t index, std::uint32_t generation, std::size_t item, float t);
  // The tween's value at pass time t; marks it done at its end.
  static TweenValue valueAt(Item& item, float t);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t active_ = 0;
  std::uint64_t stepSerial_ = 0;
  bool inStep_ = false;
};

}  // namespace bingo::engine::motion
