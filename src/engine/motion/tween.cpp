/*
 * Runs timed changes of interface properties, float values and callbacks, each sequence on its own
 * timeline. The free functions make specs, Sequence places them as items in a manager slot, and
 * step advances the live slots: advance turns frame time into pass time, and runPass applies the
 * items that have begun. Steps can be added only until the slot is first advanced. User functions
 * run in the middle of a pass and may kill the sequence or grow the slot pool, so slots are looked
 * up again by index and generations compared after such calls.
 */
#include "engine/motion/tween.h"

#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "engine/slot_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace bingo::engine::motion {

namespace {

float nonNegative(float seconds) {
  return seconds > 0.0f ? seconds : 0.0f;  // NaN too
}

// A negative or NaN duration becomes 0, which valueAt treats as finished at once.
TweenSpec makeTweenSpec(TweenProperty property, Component* target, TweenValue end, float duration) {
  TweenSpec s;
  s.property = property;
  s.target = WeakRef<Component>(target);
  s.end = end;
  s.duration = nonNegative(duration);
  return s;
}

TweenValue vec(ui::Vec2 v) {
  return {{v.x, v.y, 0.0f, 0.0f}};
}

TweenValue one(float f) {
  return {{f, 0.0f, 0.0f, 0.0f}};
}

// Gives the current value in the component order write takes. The casts are unchecked, so property
// and target must match as the builder functions pair them, and the target must still exist:
// advance checks that before a pass.
TweenValue read(const TweenSpec& s) {
  Component* c = s.target.get();
  // Only the rectangle properties hold a RectTransform.
  auto rectOf = [c] { return static_cast<ui::RectTransform*>(c); };
  switch (s.property) {
    case TweenProperty::WorldPosition:
      return vec(rectOf()->worldPosition());
    case TweenProperty::WorldPositionY:
      return one(rectOf()->worldPosition().y);
    case TweenProperty::AnchoredPosition:
      return vec(rectOf()->anchoredPosition());
    case TweenProperty::AnchoredPositionY:
      return one(rectOf()->anchoredPosition().y);
    case TweenProperty::LocalPosition:
      return vec(rectOf()->localPosition());
    case TweenProperty::LocalPositionX:
      return one(rectOf()->localPosition().x);
    // Only x is read, so a differing y has no part in the start value.
    case TweenProperty::Scale:
      return one(rectOf()->localScale().x);
    case TweenProperty::ScaleY:
      return one(rectOf()->localScale().y);
    case TweenProperty::RotationZ:
      return one(rectOf()->rotation());
    case TweenProperty::GroupAlpha:
      return one(static_cast<ui::CanvasGroup*>(c)->alpha());
    case TweenProperty::GraphicAlpha:
      return one(static_cast<ui::Graphic*>(c)->alpha());
    case TweenProperty::GraphicColor: {
      const ui::Color& col = static_cast<ui::Graphic*>(c)->color();
      return {{col.r, col.g, col.b, col.a}};
    }
    // Float has no target here; runFloatTween calls its getter and setter instead.
    case TweenProperty::Float:
      break;
  }
  return {};
}

void write(const TweenSpec& s, const TweenValue& v) {
  Component* c = s.target.get();
  // Only the rectangle properties hold a RectTransform.
  auto rectOf = [c] { return static_cast<ui::RectTransform*>(c); };
  switch (s.property) {
    case TweenProperty::WorldPosition:
      rectOf()->setWorldPosition({v.v[0], v.v[1]});
      break;
    case TweenProperty::WorldPositionY: {
      // The other axis is read afresh on each write, so something else may move x while this tween
      // drives y.
      ui::Vec2 p = rectOf()->worldPosition();
      rectOf()->setWorldPosition({p.x, v.v[0]});
      break;
    }
    case TweenProperty::AnchoredPosition:
      rectOf()->setAnchoredPosition({v.v[0], v.v[1]});
      break;
    case TweenProperty::AnchoredPositionY:
      rectOf()->setAnchoredPosition({rectOf()->anchoredPosition().x, v.v[0]});
      break;
    case TweenProperty::LocalPosition:
      rectOf()->setLocalPosition({v.v[0], v.v[1]});
      break;
    case TweenProperty::LocalPositionX:
      rectOf()->setLocalPositionX(v.v[0]);
      break;
    case TweenProperty::Scale:
      rectOf()->setLocalScale(v.v[0]);
      break;
    case TweenProperty::ScaleY:
      rectOf()->setLocalScaleY(v.v[0]);
      break;
    case TweenProperty::RotationZ:
      rectOf()->setRotation(v.v[0]);
      break;
    case TweenProperty::GroupAlpha:
      static_cast<ui::CanvasGroup*>(c)->setAlpha(v.v[0]);
      break;
    case TweenProperty::GraphicAlpha:
      static_cast<ui::Graphic*>(c)->setAlpha(v.v[0]);
      break;
    case TweenProperty::GraphicColor:
      static_cast<ui::Graphic*>(c)->setColor({v.v[0], v.v[1], v.v[2], v.v[3]});
      break;
    case TweenProperty::Float:
      break;
  }
}

// The progress p is not clamped, so an easing may overshoot: from 0 to 10, p = 1.1 gives 11.
TweenValue lerp(const TweenValue& a, const TweenValue& b, float p) {
  TweenValue r;
  for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * p;
  return r;
}

// A component waiting to be destroyed already counts as dead, though the reference still resolves.
bool alive(const WeakRef<Component>& ref) {
  Component* c = ref.get();
  return c && !c->destroyPending();
}

}  // namespace

TweenSpec moveWorld(ui::RectTransform* rect, ui::Vec2 to, float duration) {
  return makeTweenSpec(TweenProperty::WorldPosition, rect, vec(to), duration);
}
TweenSpec moveWorldY(ui::RectTransform* rect, float y, float duration) {
  return makeTweenSpec(TweenProperty::WorldPositionY, rect, one(y), duration);
}
TweenSpec moveAnchored(ui::RectTransform* rect, ui::Vec2 to, float duration) {
  return makeTweenSpec(TweenProperty::AnchoredPosition, rect, vec(to), duration);
}
TweenSpec moveAnchoredY(ui::RectTransform* rect, float y, float duration) {
  return makeTweenSpec(TweenProperty::AnchoredPositionY, rect, one(y), duration);
}
TweenSpec moveLocal(ui::RectTransform* rect, ui::Vec2 to, float duration) {
  return makeTweenSpec(TweenProperty::LocalPosition, rect, vec(to), duration);
}
TweenSpec moveLocalX(ui::RectTransform* rect, float x, float duration) {
  return makeTweenSpec(TweenProperty::LocalPositionX, rect, one(x), duration);
}
TweenSpec scaleTo(ui::RectTransform* rect, float scale, float duration) {
  return makeTweenSpec(TweenProperty::Scale, rect, one(scale), duration);
}
TweenSpec scaleYTo(ui::RectTransform* rect, float y, float duration) {
  return makeTweenSpec(TweenProperty::ScaleY, rect, one(y), duration);
}
// The angle is interpolated as a plain number with no shortest-way search: from 350 to 10 it turns
// back through 340 degrees.
TweenSpec rotateTo(ui::RectTransform* rect, float degrees, float duration) {
  return makeTweenSpec(TweenProperty::RotationZ, rect, one(degrees), duration);
}
TweenSpec fade(ui::CanvasGroup* group, float alpha, float duration) {
  return makeTweenSpec(TweenProperty::GroupAlpha, group, one(alpha), duration);
}
TweenSpec fade(ui::Graphic* graphic, float alpha, float duration) {
  return makeTweenSpec(TweenProperty::GraphicAlpha, graphic, one(alpha), duration);
}
TweenSpec colorTo(ui::Graphic* graphic, ui::Color color, float duration) {
  return makeTweenSpec(TweenProperty::GraphicColor, graphic, {{color.r, color.g, color.b, color.a}},
                       duration);
}
// With no target, tween() gives such a spec neither owner nor guard, so a caller whose functions
// depend on a component must add guardedBy. Without a getter the start is 0.
TweenSpec floatTo(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  TweenSpec s = makeTweenSpec(TweenProperty::Float, nullptr, one(end), duration);
  s.get = std::move(get);
  s.set = std::move(set);
  return s;
}

// ---- building

Sequence& Sequence::append(TweenSpec tweenSpec) {
  // A default-made Sequence has no manager, and building on it does nothing.
  if (!manager_) return *this;
  TweenManager::Item item;
  item.kind = TweenManager::ItemKind::Tween;
  item.tweenSpec = std::move(tweenSpec);
  manager_->addItem(handle_, -1.0f, std::move(item), true);
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  if (!manager_) return *this;
  TweenManager::Item item;
  item.kind = TweenManager::ItemKind::Interval;
  item.tweenSpec.duration = nonNegative(seconds);
  manager_->addItem(handle_, -1.0f, std::move(item), true);
  return *this;
}

// The -1 stands for the timeline's end at the moment of adding; steps added later do not move the
// callback.
Sequence& Sequence::appendCallback(std::function<void()> callback) {
  return insertCallback(-1.0f, std::move(callback));
}

// A negative time becomes 0 here, whereas insertCallback takes it as the current end.
Sequence& Sequence::insert(float at, TweenSpec tweenSpec) {
  if (!manager_) return *this;
  TweenManager::Item item;
  item.kind = TweenManager::ItemKind::Tween;
  item.tweenSpec = std::move(tweenSpec);
  manager_->addItem(handle_, nonNegative(at), std::move(item), false);
  return *this;
}

Sequence& Sequence::insertCallback(float at, std::function<void()> callback) {
  if (!manager_) return *this;
  TweenManager::Item item;
  item.kind = TweenManager::ItemKind::Callback;
  item.callback = std::move(callback);
  manager_->addItem(handle_, at < 0.0f ? -1.0f : at, std::move(item), false);
  return *this;
}

Sequence& Sequence::setDelay(float seconds) {
  if (auto* s = manager_ ? manager_->building(handle_) : nullptr) s->delayLeft = nonNegative(seconds);
  return *this;
}

Sequence& Sequence::setLoops(int loops) {
  if (auto* s = manager_ ? manager_->building(handle_) : nullptr)
    s->loops = loops < 0 ? TweenManager::kForever : loops;
  return *this;
}

Sequence& Sequence::setUnscaled(bool unscaled) {
  if (auto* s = manager_ ? manager_->building(handle_) : nullptr) s->unscaled = unscaled;
  return *this;
}

// Goes through liveSlot and not building, so the completion can still be set or replaced after the
// sequence has started.
Sequence& Sequence::onComplete(std::function<void()> callback) {
  if (auto* s = manager_ ? manager_->liveSlot(handle_) : nullptr)
    const_cast<TweenManager::Slot*>(s)->onComplete = std::move(callback);
  return *this;
}

// Also allowed on a running sequence. A null guard removes the earlier one.
Sequence& Sequence::guardedBy(Component* guard) {
  if (auto* s = manager_ ? manager_->liveSlot(handle_) : nullptr) {
    auto* slot = const_cast<TweenManager::Slot*>(s);
    slot->guard = WeakRef<Component>(guard);
    slot->hasGuard = guard != nullptr;
  }
  return *this;
}

// ---- the manager

TweenManager& TweenManager::of(World& world) {
  // A tween step of another type counts as no manager, and a new one is installed.
  if (auto* m = dynamic_cast<TweenManager*>(world.tweenStep())) return *m;
  auto owned = std::make_unique<TweenManager>();
  TweenManager* raw = owned.get();
  world.setTweenStep(std::move(owned));
  return *raw;
}

// Every per-run field is reset because the slot may be a reused one; the generation is kept, as it
// tells old handles from new.
Sequence TweenManager::sequence(const void* owner) {
  std::uint32_t index = takeSlot(slots_, free_);
  Slot& s = slots_[index];
  s.owner = owner;
  s.live = true;
  s.stepped = false;
  s.unscaled = false;
  s.hasGuard = false;
  s.delayLeft = 0.0f;
  s.elapsed = 0.0f;
  s.duration = 0.0f;
  s.loops = 1;
  s.passesDone = 0;
  // step raises the serial before it advances anything, so 0 never matches a running step, and a
  // sequence made between steps runs in the next one.
  s.bornInStep = inStep_ ? stepSerial_ : 0;
  ++active_;
  return Sequence(this, TweenHandle{index, s.generation});
}

Sequence TweenManager::tween(TweenSpec tweenSpec) {
  // Fetched before the spec is moved into append, because the owner and the guard both come from
  // it.
  Component* target = tweenSpec.target.get();
  Sequence seq = sequence(target ? static_cast<const void*>(&target->object()) : nullptr);
  seq.append(std::move(tweenSpec));
  if (target) seq.guardedBy(target);
  return seq;
}

// The callback sits at the end of the interval: a delay of 0.5 gives an interval from 0 to 0.5 and
// a callback at 0.5. Without a guard there is no owner either, so killOwnedBy cannot reach the
// call.
Sequence TweenManager::delayedCall(float delay, std::function<void()> callback, Component* guard,
                                   bool unscaled) {
  Sequence seq = sequence(guard ? static_cast<const void*>(&guard->object()) : nullptr);
  seq.appendInterval(delay).appendCallback(std::move(callback)).setUnscaled(unscaled).guardedBy(guard);
  return seq;
}

const TweenManager::Slot* TweenManager::liveSlot(TweenHandle handle) const {
  if (!handle.valid() || handle.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[handle.index];
  return s.live && s.generation == handle.generation ? &s : nullptr;
}

// Refuses once advance has touched the slot, even if it is still in its delay. This keeps the item
// list from growing while runPass walks it.
TweenManager::Slot* TweenManager::building(TweenHandle handle) {
  auto* s = const_cast<Slot*>(liveSlot(handle));
  if (s && s->stepped) {
    logLine(LogLevel::Warning, "a sequence that has started running cannot take new steps");
    return nullptr;
  }
  return s;
}

void TweenManager::addItem(TweenHandle handle, float at, Item item, bool extendsEnd) {
  Slot* s = building(handle);
  if (!s) return;
  // The target is needed from the start, since guardsAlive would otherwise end the whole sequence
  // at its first advance.
  if (item.kind == ItemKind::Tween && item.tweenSpec.property != TweenProperty::Float &&
      !item.tweenSpec.target.get()) {
    logLine(LogLevel::Warning, "a tween without a target was left out of its sequence");
    return;
  }
  item.tweenSpec.duration = nonNegative(item.tweenSpec.duration);
  // Example: after an appended tween of 0.3, one of 0.5 inserted at 0.1 ends at 0.6, so the
  // duration becomes 0.6 and the next append starts there. A callback has no length but still
  // moves the end out to its own time.
  item.start = (at < 0.0f || extendsEnd) ? s->duration : at;
  float length = item.kind == ItemKind::Callback ? 0.0f : item.tweenSpec.duration;
  s->duration = std::max(s->duration, item.start + length);
  s->items.push_back(std::move(item));
}

// One dead target ends the whole sequence, even if its tween is already done or has not begun.
bool TweenManager::guardsAlive(const Slot& slot) const {
  if (slot.hasGuard && !alive(slot.guard)) return false;
  for (const Item& item : slot.items) {
    if (item.kind == ItemKind::Tween && item.tweenSpec.property != TweenProperty::Float &&
        !alive(item.tweenSpec.target))
      return false;
  }
  return true;
}

// Turns false as soon as a guard or target dies, which may be before the slot is released and
// leaves activeCount.
bool TweenManager::isActive(TweenHandle handle) const {
  const Slot* s = liveSlot(handle);
  return s && guardsAlive(*s);
}

void TweenManager::release(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.live) return;
  s.live = false;
  // Makes every handle to this run stale, and tells a pass still on the call stack that its
  // sequence is gone.
  ++s.generation;
  s.items.clear();
  s.onComplete = nullptr;
  s.guard = WeakRef<Component>();
  s.owner = nullptr;
  free_.push_back(index);
  --active_;
}

void TweenManager::kill(TweenHandle handle) {
  if (liveSlot(handle)) release(handle.index);
}

// Runs the remaining callbacks before it returns, inside or outside a step. If a guard or target
// is dead, the sequence is released without completion.
void TweenManager::complete(TweenHandle handle) {
  if (liveSlot(handle)) advance(handle.index, 0.0f, true);
}

int TweenManager::killOwnedBy(const void* owner) {
  // Null marks sequences without an owner, so it must not work as a key that kills them all.
  if (!owner) return 0;
  int killed = 0;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live && slots_[i].owner == owner) {
      release(i);
      ++killed;
    }
  }
  return killed;
}

void TweenManager::step(float scaledDt, float unscaledDt) {
  ++stepSerial_;
  inStep_ = true;
  const std::size_t n = slots_.size();  // slots added by callbacks wait for the next step
  for (std::uint32_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    // The slot count taken above does not cover a free slot below n that a callback reuses during
    // this step; the birth serial does.
    if (!s.live || s.bornInStep == stepSerial_) continue;
    advance(i, s.unscaled ? unscaledDt : scaledDt, false);
  }
  inStep_ = false;
}

void TweenManager::advance(std::uint32_t index, float dt, bool toEnd) {
  Slot& s = slots_[index];
  const std::uint32_t generation = s.generation;
  s.stepped = true;
  if (!guardsAlive(s)) {
    release(index);
    return;
  }
  if (toEnd) {
    s.delayLeft = 0.0f;
  } else if (s.delayLeft > 0.0f) {
    // Time beyond the delay goes to the first pass: with 0.2 left and a dt of 0.3, the pass gets
    // 0.1.
    s.delayLeft -= dt;
    if (s.delayLeft > 0.0f) return;
    dt = -s.delayLeft;
    s.delayLeft = 0.0f;
  }
  // One step may span several passes. With duration 1, two loops, elapsed 0.9 and a dt of 0.3, t
  // is 1.2: the first pass runs to its end, and the second runs to 0.2.
  float t = toEnd ? s.duration : s.elapsed + dt;
  for (;;) {
    if (!runPass(index, generation, std::min(t, slots_[index].duration))) return;
    Slot& after = slots_[index];
    const int passes = after.loops == kForever ? INT_MAX : std::max(1, after.loops);
    const bool lastPass = toEnd || after.passesDone + 1 >= passes;
    // A pass that ends exactly now shows its end; the next pass begins with the next step.
    if (!toEnd && (t < after.duration || (t == after.duration && !lastPass && after.duration > 0.0f))) {
      // At t equal to the duration the pass is not counted yet; the next step counts it and
      // carries its own dt into the following pass.
      after.elapsed = t;
      return;
    }
    ++after.passesDone;
    if (lastPass) {
      // Taken out before release clears it, and called last, so the callback finds this sequence
      // inactive and may start another in the same slot.
      std::function<void()> done = std::move(after.onComplete);
      release(index);
      if (done) done();
      return;
    }
    // Only done is reset. The start values stay as first read, so each pass repeats the same
    // movement.
    for (Item& item : after.items) item.done = false;
    t -= after.duration;
    // Without this return, t would never shrink and an endless loop would not leave this function.
    if (after.duration <= 0.0f) {  // an empty or instant loop runs one pass per step
      after.elapsed = 0.0f;
      return;
    }
  }
}

// With start 0.5, duration 2 and t = 1.5, local is 1 and the progress handed to the easing is 0.5.
// A zero duration is done at once, which also avoids the division.
TweenValue TweenManager::valueAt(Item& item, float t) {
  const TweenSpec& s = item.tweenSpec;
  const float local = t - item.start;
  item.done = s.duration <= 0.0f || local >= s.duration;
  // Returns the exact end, free of rounding. A curve is still evaluated at 1, since it may finish
  // somewhere other than the end value.
  if (item.done && s.easing.ease != Ease::Curve) return s.end;
  return lerp(item.from, s.end, s.easing(item.done ? 1.0f : local / s.duration));
}

// The getter and setter live in locals during the calls, so a kill from inside them does not
// destroy a function that is running.
bool TweenManager::runFloatTween(std::uint32_t index, std::uint32_t generation, std::size_t i, float t) {
  // User code, with the same care as a callback: moved out while it runs.
  Item& item = slots_[index].items[i];
  std::function<float()> get = std::move(item.tweenSpec.get);
  std::function<void(float)> set = std::move(item.tweenSpec.set);
  if (!item.fromRead) {
    item.fromRead = true;
    item.from = one(get ? get() : 0.0f);
    if (slots_[index].generation != generation) return false;
  }
  TweenValue v = valueAt(slots_[index].items[i], t);
  if (set) set(v.v[0]);
  if (slots_[index].generation != generation) return false;
  // Put back because later steps and passes need them; the slot is looked up again, as the setter
  // may have grown the pool.
  TweenSpec& again = slots_[index].items[i].tweenSpec;
  again.get = std::move(get);
  again.set = std::move(set);
  if (!guardsAlive(slots_[index])) {
    release(index);
    return false;
  }
  return true;
}

// Items run in the order they were added, not by start time: if one step covers both, a callback
// at 0.5 added before one at 0.2 runs first.
bool TweenManager::runPass(std::uint32_t index, std::uint32_t generation, float t) {
  for (std::size_t i = 0; i < slots_[index].items.size(); ++i) {
    Item& item = slots_[index].items[i];
    if (item.done || t < item.start) continue;
    switch (item.kind) {
      case ItemKind::Interval:
        item.done = t >= item.start + item.tweenSpec.duration;
        break;
      case ItemKind::Callback: {
        item.done = true;
        // Moved out while it runs: the callback may kill this sequence and free its steps.
        std::function<void()> callback = std::move(item.callback);
        if (callback) callback();
        if (slots_[index].generation != generation) return false;
        slots_[index].items[i].callback = std::move(callback);
        // The callback may have destroyed a target that a later item in this pass would write to.
        if (!guardsAlive(slots_[index])) {
          release(index);
          return false;
        }
        break;
      }
      case ItemKind::Tween: {
        if (item.tweenSpec.property == TweenProperty::Float) {
          if (!runFloatTween(index, generation, i, t)) return false;
        } else {
          TweenSpec& s = item.tweenSpec;
          // Read only when the tween begins, so a tween appended after another on the same
          // property starts from where that one ended.
          if (!item.fromRead) {
            item.from = read(s);
            item.fromRead = true;
          }
          write(s, valueAt(item, t));
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace bingo::engine::motion
